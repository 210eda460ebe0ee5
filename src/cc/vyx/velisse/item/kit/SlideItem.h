#pragma once

#include <climits>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/ScrollItem.h"
#include "platform/geom/Rectangle.h"

namespace cc::vyx::velisse::item {

// A horizontal page slider: a clipped window onto a row of equally wide pages that the player
// turns by dragging. The content follows the finger; on release it slides (quintic ease-out, as
// long as the drag took) to the page a swipe rule picks, and "complete" tells `index`.
//
// Presses come from the whole stage, from the slider's first arrival on it until dispose(). The
// child operations act on the content layer, which is made on that first arrival: add pages
// only once the slider is on the stage (page i at x = i times the page width). A page width of 0
// turns no page.
class SlideItem : public ScrollItem {
 public:
  static constexpr unsigned HORIZONTAL = 1;
  static constexpr unsigned VERTICAL = 2;
  static constexpr unsigned AUTO = 3;

  // viewRect is the window, clipRect's width the page width. Negative sizes count as 0.
  SlideItem(unsigned direction, const platform::Rectangle& viewRect,
            const platform::Rectangle& clipRect);
  ~SlideItem() override;

  std::string className() const override { return "cc.vyx.velisse.item::SlideItem"; }

  unsigned direction() const { return direction_; }
  void setDirection(unsigned value);
  bool touched() const { return touched_; }
  // Only the start of a gesture asks: a drag under way runs on to its release.
  void setTouched(bool value) { touched_ = value; }
  int count() const { return count_; }
  // Recomputes the bounds; the content is not moved.
  void setCount(int value);
  int index() const { return index_; }
  const platform::Rectangle& clipRect() const { return clipRect_; }
  // The least content position (the greatest is 0 on both axes).
  double minX() const { return minX_; }
  double minY() const { return minY_; }

  // Every page ends (remove()), then the bounds are recomputed.
  void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) override;

  // Applies the tracked content position on the enabled axes.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  // The slide is the tweening engine's: nothing per frame.
  void run(int interval = 0) override;
  // A slide under way stops without its end: no `index` change, no "complete".
  void dispose() override;

 protected:
  void init() override;

 private:
  bool horizontal() const { return (direction_ & HORIZONTAL) != 0; }
  bool vertical() const { return (direction_ & VERTICAL) != 0; }
  void recomputeBounds();
  void press(const platform::Point& point) override;
  void move(const platform::Point& point) override;
  void release() override;
  void childAdded(const platform::DisplayObjectPtr& child) override;
  void childRemoved(const platform::DisplayObjectPtr& child) override;
  void slideEnd();

  unsigned direction_ = AUTO;
  platform::Rectangle clipRect_;
  double minX_ = 0;
  double minY_ = 0;
  bool touched_ = true;
  int count_ = 0;
  int index_ = 0;
};

using SlideItemPtr = std::shared_ptr<SlideItem>;

}  // namespace cc::vyx::velisse::item
