#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/PathPoint.h"
#include "cc/vyx/velisse/item/kit/StagePointer.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "vorn/display/Sprite.h"

namespace cc::vyx::velisse::item {

// What the touch scrollers share: a window clipped to the view rectangle, a transparent layer
// of the view's size at the bottom (so the whole window takes presses) and a content layer above
// it, which the child operations act on; and the pointer as the whole stage sees it.
class ScrollItem : public Item {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::ScrollItem"; }

  const platform::Rectangle& viewRect() const { return viewRect_; }
  // The layer that holds the rows or pages; its x and y are the scroll position.
  const vorn::display::SpritePtr& contentLayer() const { return content_; }
  // Between the move that passed the threshold and the release.
  bool dragging() const { return dragging_; }
  // Where the content is meant to be.
  const platform::Point& tracked() const { return tracked_; }

  // A child already in the content layer is left where it is.
  platform::DisplayObjectPtr addChild(const platform::DisplayObjectPtr& child) override;
  platform::DisplayObjectPtr addChildAt(const platform::DisplayObjectPtr& child,
                                        int index) override;
  // A child not in the content layer changes nothing.
  platform::DisplayObjectPtr removeChild(const platform::DisplayObjectPtr& child) override;
  platform::DisplayObjectPtr removeChildAt(int index) override;
  platform::DisplayObjectPtr getChildAt(int index) const override;
  platform::DisplayObjectPtr getChildByName(const std::string& name) const override;
  int getChildIndex(const platform::DisplayObjectPtr& child) const override;
  int numChildren() const override;

  // Stops listening on the stage; the view's dispose, then the content layer's (rows included).
  void dispose() override;

 protected:
  // Negative sizes count as 0; an empty window ignores presses (there is nothing to scroll).
  explicit ScrollItem(const platform::Rectangle& viewRect);

  // Turns input on, places the transparent layer and the content layer.
  void build();
  // Starts listening for presses on the application root's stage.
  void listenToStage();
  StagePointer& pointer() { return pointer_; }
  bool emptyView() const { return viewRect_.width <= 0 || viewRect_.height <= 0; }
  // Every row ends (remove()), without childRemoved(); true when there was one.
  bool clearContent();

  // The content's position now.
  platform::Point contentPosition() const;
  // Appends a timed point, after dropping the points aged `keepMs` or more at its time.
  void record(const platform::Point& point, std::uint32_t now, std::uint32_t keepMs);
  // Drops the points aged `keepMs` or more at `now`.
  void forget(std::uint32_t now, std::uint32_t keepMs);

  virtual void press(const platform::Point& point) = 0;
  virtual void move(const platform::Point& point) = 0;
  virtual void release() = 0;
  virtual void childAdded(const platform::DisplayObjectPtr& child) = 0;
  virtual void childRemoved(const platform::DisplayObjectPtr& child) = 0;

 protected:
  bool dragging_ = false;
  // The press point, which becomes the drag origin when the drag begins.
  platform::Point press_;
  platform::Point last_;
  platform::Point start_;
  platform::Point tracked_;
  std::vector<PathPoint> points_;

 private:
  platform::Rectangle viewRect_;
  vorn::display::SpritePtr content_;
  StagePointer pointer_;
};

}  // namespace cc::vyx::velisse::item
