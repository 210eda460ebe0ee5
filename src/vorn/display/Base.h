#pragma once

#include <memory>
#include <string>

#include "platform/core/Timer.h"
#include "platform/display/Bitmap.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "vorn/display/IBase.h"
#include "vorn/display/Sprite.h"
#include "vorn/utils/FunctionCall.h"

namespace vorn::display {

// A Sprite with data slots, a tracked position, validation hooks with deferred requests that
// merge, resize events, a picture snapshot of its content, a periodic refresh and a per-frame
// tick.
//
// The tracked position is what x and y read; writing them moves the display at once and keeps
// the position before the move in oldPosition.
class Base : public Sprite, public virtual IBase {
 public:
  Base();
  ~Base() override;

  std::string className() const override { return "vorn.display::Base"; }

  // Plain slots; the framework reads none of them except owner (the popup manager's).
  platform::Value data() const override { return data_; }
  void setData(const platform::Value& value) override { data_ = value; }
  bool enabled() const override { return enabled_; }
  void setEnabled(bool value) override { enabled_ = value; }
  bool selected() const { return selected_; }
  void setSelected(bool value) { selected_ = value; }
  // Who opened the object; not owned.
  platform::DisplayObjectPtr owner() const override { return owner_.lock(); }
  void setOwner(const platform::DisplayObjectPtr& value) override { owner_ = value; }
  platform::Value cursor() const override { return cursor_; }
  void setCursor(const platform::Value& value) { cursor_ = value; }
  platform::Value toolTip() const override { return toolTip_; }
  void setToolTip(const platform::Value& value) { toolTip_ = value; }
  platform::Value toolTipObj() const override { return toolTipObj_; }
  void setToolTipObj(const platform::Value& value) { toolTipObj_ = value; }

  // Position.
  double x() const override { return position_.x; }
  void setX(double value) override;
  double y() const override { return position_.y; }
  void setY(double value) override;
  platform::Point position() const override { return position_; }
  // Moves the display to p when it stands elsewhere; noEvent has no effect.
  void setPosition(const platform::Point& p, bool noEvent = false) override;
  platform::Point oldPosition() const override { return oldPosition_; }
  platform::Point positionOffest() const { return position_ - oldPosition_; }

  // Size: setting the displayed value again does nothing.
  void setWidth(double value) override;
  void setHeight(double value) override;
  // Sets both (resizing a content) and validates the size at once, unless both already stand.
  virtual void setSize(double width, double height, bool noEvent = false);
  platform::Point size() const { return {width(), height()}; }

  // Validation. The invalidate calls request one deferred run each; requests made before it runs
  // merge into it.
  void invalidatePosition();
  void invalidateSize();
  void invalidateDisplayList();
  void vaildPosition(bool noEvent = false) override;
  // updateSize(), then (unless noEvent) "resize" on the object and "child_resize" on its parent.
  void vaildSize(bool noEvent = false) override;
  void vaildDisplayList(bool noEvent = false) override;
  void vaildNow();

  // The frame pump's tick while enabledTick is set; here it validates the display list.
  void run(int interval = 0) override;
  bool enabledTick() const { return enabledTick_; }
  void setEnabledTick(bool value);

  // The content shown as a picture instead of itself.
  bool asBitmap() const { return asBitmap_; }
  void setAsBitmap(bool value);
  // Redraws the snapshot, making a new picture only when the content's bounds changed.
  void reRenderBitmap();
  const platform::BitmapPtr& snapshot() const { return snapshot_; }

  // Period in milliseconds of the refresh that validates the display list; 0 = none.
  int refreshInterval() const { return refreshInterval_; }
  void setRefreshInterval(int value);

  // Sprite's dispose, then the refresh, the tick and the snapshot stop and the slots are cleared.
  void dispose() override;

  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  virtual void updatePosition() {}
  virtual void updateSize() {}
  virtual void updateDisplayList() {}

  // Deferred validations: position and size on the next frame, the display list from a 0 ms
  // timer. A subclass may replace one with a call of another mode while none is pending.
  std::shared_ptr<utils::FunctionCall> positionCall;
  std::shared_ptr<utils::FunctionCall> sizeCall;
  std::shared_ptr<utils::FunctionCall> displayListCall;

  std::shared_ptr<utils::FunctionCall> deferred(std::function<void()> f, bool frame,
                                                double inv = 0) const;

 private:
  class Ticker;

  void dropSnapshot();

  platform::Value data_;
  bool enabled_ = true;
  bool selected_ = false;
  std::weak_ptr<platform::DisplayObject> owner_;
  platform::Value cursor_;
  platform::Value toolTip_;
  platform::Value toolTipObj_;
  platform::Point position_;
  platform::Point oldPosition_;
  bool enabledTick_ = false;
  std::shared_ptr<Ticker> ticker_;
  bool asBitmap_ = false;
  platform::BitmapPtr snapshot_;
  platform::Rectangle snapshotBounds_;
  int refreshInterval_ = 0;
  std::shared_ptr<platform::Timer> refreshTimer_;
};

using BasePtr = std::shared_ptr<Base>;

}  // namespace vorn::display
