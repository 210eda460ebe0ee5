#include "cc/vyx/velisse/item/kit/PercentItem.h"

namespace cc::vyx::velisse::item {

PercentItem::PercentItem(std::string name) : PercentTxtItem(std::move(name)) {
  show("0%", 85);
}

void PercentItem::setValue(std::int32_t value) {
  if (value == value_) return;
  value_ = value;
  auto text = std::to_string(value);
  show(text + "%", 85 + 18.0 * double(text.size() + 1));
}

}  // namespace cc::vyx::velisse::item
