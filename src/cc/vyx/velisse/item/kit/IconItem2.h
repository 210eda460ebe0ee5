#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cc/vyx/velisse/item/kit/IconItem.h"

namespace cc::vyx::velisse::item {

// The honor counter: an icon chip whose integer value the tweening engine counts (property
// "value"); only the number it holds is ignored, so a count down to 0 ends on "0".
class IconItem2 : public IconItem {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::IconItem2"; }

  std::int32_t value() const { return number_; }
  void setValue(std::int32_t value);

  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  std::optional<std::string> shownValue() const override { return std::to_string(number_); }

 private:
  std::int32_t number_ = 0;
};

using IconItem2Ptr = std::shared_ptr<IconItem2>;

}  // namespace cc::vyx::velisse::item
