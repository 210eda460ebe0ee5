#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/PercentTxtItem.h"

namespace cc::vyx::velisse::item {

// A label picture followed by a percentage in digits and "%"; "0%" until a value is set.
// 85 + 18 x (digits + 1) wide.
class PercentItem : public PercentTxtItem {
 public:
  explicit PercentItem(std::string name = "num");

  std::string className() const override { return "cc.vyx.velisse.item::PercentItem"; }

  std::int32_t value() const { return value_; }
  // The value it holds is ignored.
  void setValue(std::int32_t value);

  // "value" can be tweened (a count up); a fraction shows its whole part.
  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 private:
  std::int32_t value_ = 0;
};

}  // namespace cc::vyx::velisse::item
