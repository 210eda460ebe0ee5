#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cc/vyx/velisse/item/kit/ScrollItem.h"
#include "platform/display/Shape.h"

namespace cc::vyx::velisse::item {

// A touch-scrolled list: a clipped window onto a content layer of rows dragged along its axes.
// The content follows the finger with a rubber band past its ends; on release it glides on
// with the speed of the last 100 ms, slows by a fixed friction, springs back from past an end
// and snaps onto the end when it stops ("complete"). The physics is one step per frame on the
// frame pump (speeds in pixels per frame), and the list is on the pump only while it moves.
//
// Presses come from the whole stage from construction on, until dispose().
class SlipItem : public ScrollItem {
 public:
  static constexpr unsigned DIRECTION_HORIZONTAL = 1;
  static constexpr unsigned DIRECTION_VERTICAL = 2;
  static constexpr unsigned DIRECTION_AUTO = 3;

  // Negative view sizes count as 0.
  SlipItem(unsigned direction, const platform::Rectangle& viewRect);
  ~SlipItem() override;

  std::string className() const override { return "cc.vyx.velisse.item::SlipItem"; }

  unsigned direction() const { return direction_; }
  // Sets the axes and rebuilds the bars.
  void setDirection(unsigned value);
  bool barEnable() const { return barEnable_; }
  // Removes both bars, then makes one per axis of the direction when true.
  void setBarEnable(bool value);
  // True: the bars show from the start of a drag until 300 ms after the settle; false: always.
  bool autoBarEnable() const { return autoBarEnable_; }
  void setAutoBarEnable(bool value);
  unsigned barWidth() const { return barWidth_; }
  void setBarWidth(unsigned value);

  // The least content position (the greatest is 0 on both axes).
  double minX() const { return minX_; }
  double minY() const { return minY_; }
  const platform::Point& speed() const { return speed_; }
  bool horizontalOn() const { return horizontal_; }
  bool verticalOn() const { return vertical_; }
  // The bars, when they exist: a track and, for content longer than the view, a thumb.
  const std::shared_ptr<platform::Shape>& horizontalBar() const { return bars_[0].shape; }
  const std::shared_ptr<platform::Shape>& verticalBar() const { return bars_[1].shape; }
  // The thumb last drawn on a bar: its offset along the bar and its length (0: none).
  std::pair<double, double> thumb(bool vertical) const;

  // Rows end (remove()), only when there is one; the position and the bounds stay.
  void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) override;

  // One settle step; the interval is ignored (one step per frame).
  void run(int interval = 0) override;
  // Leaves the pump and the stage, cancels the bar hide; the view's dispose, rows included.
  void dispose() override;

 protected:
  struct Tuning {
    // How long a timed point is kept (ms).
    std::uint32_t keepMs = 101;
    bool horizontalBar = true;
    std::uint32_t thumbColor = 0xFFFFFF;
    double thumbAlpha = 0.5;
    bool autoBar = true;
  };
  SlipItem(unsigned direction, const platform::Rectangle& viewRect, const Tuning& tuning);

  void press(const platform::Point& point) override;
  void move(const platform::Point& point) override;
  void release() override;
  void childAdded(const platform::DisplayObjectPtr& child) override;
  void childRemoved(const platform::DisplayObjectPtr& child) override;
  // Whether the settle that just happened sends "complete".
  virtual bool settled() { return true; }

  // The drag begins when the threshold was `passed`: the origin, the start position and the
  // bars. True when dragging.
  bool beginDrag(const platform::Point& point, bool passed);
  // The release's common part: stops following and forgets old points. True when a drag ended.
  bool endDrag();
  // The bounds from the content layer's size now; puts the list on the pump.
  void recomputeBounds();
  // The position for a drag on one axis: start `s`, finger position `r`, least position `least`.
  static double rubberBand(double s, double r, double least);
  // The drag speed from the timed points on the chosen axes (pixels per 15 ms).
  void glideSpeed(bool x, bool y);
  void showBars();
  void apply();
  void redrawBars();
  std::uint32_t keepMs() const { return tuning_.keepMs; }
  // Stops waiting for later additions inside the rows.
  void unwatchAll();

  unsigned direction_ = DIRECTION_AUTO;
  bool horizontal_ = true;
  bool vertical_ = true;
  double minX_ = 0;
  double minY_ = 0;
  platform::Point speed_;

 private:
  struct Bar {
    std::shared_ptr<platform::Shape> shape;
    double thumbAt = 0;
    double thumbLength = 0;
  };
  void redrawBar(Bar& bar, bool vertical);
  void hideBarsLater();
  void cancelHide();
  void watch(const platform::DisplayObjectPtr& row);
  void unwatch(const platform::DisplayObjectPtr& row);

  Tuning tuning_;
  bool barEnable_ = true;
  bool autoBarEnable_ = true;
  unsigned barWidth_ = 5;
  double contentWidth_ = 0;
  double contentHeight_ = 0;
  bool pressed_ = false;
  std::uint64_t hideCall_ = 0;
  Bar bars_[2];
  // Rows waiting for their first later addition inside them.
  std::vector<std::pair<std::weak_ptr<platform::DisplayObject>, platform::Listener>> watched_;
};

using SlipItemPtr = std::shared_ptr<SlipItem>;

}  // namespace cc::vyx::velisse::item
