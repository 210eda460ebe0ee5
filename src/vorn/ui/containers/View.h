#pragma once

#include <climits>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "vorn/display/NoScale.h"

namespace vorn::ui::layout {
class Layout;
}

namespace vorn::ui::containers {

// The container of every screen, popup and widget: a NoScale whose children live in a content
// pane (its content, a direct child at (0, 0)), with an optional background at the bottom of the
// pane and an optional layout.
//
// The child operations below act on the pane; the others (setting a child's index, swapping,
// objects under a point) act on the view's own direct children: the pane and a snapshot. The
// view listens on each child it adds for the child joining and leaving the stage (to invalidate
// its layout) without that keeping the view alive.
class View : public display::NoScale {
 public:
  // Without a skin, a new empty platform container is the pane.
  explicit View(const platform::Value& skin = {}, bool replace = true);
  ~View() override;

  std::string className() const override { return "vorn.ui.containers::View"; }

  std::shared_ptr<platform::DisplayObjectContainer> contentPane() const;

  platform::DisplayObjectPtr addChild(const platform::DisplayObjectPtr& child) override;
  platform::DisplayObjectPtr addChildAt(const platform::DisplayObjectPtr& child,
                                        int index) override;
  platform::DisplayObjectPtr removeChild(const platform::DisplayObjectPtr& child) override;
  platform::DisplayObjectPtr removeChildAt(int index) override;
  // Sprite's cascade over the pane's children, whatever the range; then the layout is
  // invalidated.
  void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) override;
  platform::DisplayObjectPtr getChildAt(int index) const override;
  platform::DisplayObjectPtr getChildByName(const std::string& name) const override;
  int getChildIndex(const platform::DisplayObjectPtr& child) const override;
  int numChildren() const override;

  // Replaces the background (resolved as a skin is) at index 0 of the pane; null removes it.
  void setBackgroundSkin(const platform::Value& skin);
  const platform::DisplayObjectPtr& background() const { return background_; }

  const std::shared_ptr<layout::Layout>& layout() const { return layout_; }
  void setLayout(const std::shared_ptr<layout::Layout>& layout, bool isRoot = false);
  void invalidateLayout();
  void vaildLayout();

  // Ends the pane's children and removes the background; the empty pane stays.
  void dispose() override;

  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 private:
  void listenTo(const platform::DisplayObjectPtr& child);
  void stopListening(const platform::DisplayObjectPtr& child);

  platform::Listener childStage_;
  platform::DisplayObjectPtr background_;
  std::shared_ptr<layout::Layout> layout_;
};

using ViewPtr = std::shared_ptr<View>;

}  // namespace vorn::ui::containers
