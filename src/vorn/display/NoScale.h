#pragma once

#include <memory>
#include <string>

#include "platform/geom/Rectangle.h"
#include "vorn/display/Base.h"

namespace vorn::display {

// A Base with a logical width and height: the size it reports, which never scales the view, its
// content or its children. A logical value of 0 counts as not set, and the measured size (what
// the view draws, times its own scale) is reported instead.
class NoScale : public Base {
 public:
  explicit NoScale(const platform::Value& skin = {}, bool replace = true);

  std::string className() const override { return "vorn.display::NoScale"; }

  // A new content sets the logical size to its own size.
  bool enabledAutoSize = true;

  // Sprite's, then autoSize() when enabledAutoSize is set.
  void setContent(const platform::Value& skin, bool replace = true) override;
  // With a content, the logical size becomes the content's width and height.
  void autoSize();

  double width() const override;
  double height() const override;
  // Stores the logical width and requests one deferred size validation; scales nothing.
  void setWidth(double value) override;
  void setHeight(double value) override;
  bool sized() const { return logicalWidth_ != 0 || logicalHeight_ != 0; }
  // Stores both and validates the size at once, unless both already stand.
  void setSize(double width, double height, bool noEvent = false) override;
  // When sized, the logical rectangle (0, 0, width, height) converted into the space (null:
  // global); otherwise the rectangle of what the view draws.
  platform::Rectangle getRect(const platform::DisplayObject* space) const override;
  platform::Rectangle getRect(const std::shared_ptr<const platform::DisplayObject>& space) const {
    return getRect(space.get());
  }

  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  // Every size validation also validates the display list.
  void updateSize() override { updateDisplayList(); }

 private:
  double logicalWidth_ = 0;
  double logicalHeight_ = 0;
};

using NoScalePtr = std::shared_ptr<NoScale>;

}  // namespace vorn::display
