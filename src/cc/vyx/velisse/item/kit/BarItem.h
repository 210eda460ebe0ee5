#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// The base of every bar: an integer percent kept within 0..100 (property "percent", which the
// screens tween). update() is the redraw hook.
class BarItem : public Item {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::BarItem"; }

  virtual std::int32_t percent() const { return percent_; }
  // The stored value again is ignored; others are limited to 0..100, then the bar redraws.
  virtual void setPercent(std::int32_t value);
  // An animated change; the base does nothing.
  virtual void setToPercent(std::int32_t) {}

  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 private:
  std::int32_t percent_ = 0;
};

using BarItemPtr = std::shared_ptr<BarItem>;

}  // namespace cc::vyx::velisse::item
