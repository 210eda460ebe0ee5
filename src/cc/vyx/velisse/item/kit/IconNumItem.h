#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"

namespace cc::vyx::velisse::item {

// The price and reward rows of shop and task cards: an icon scaled to 50 px on its longer side
// and a digit-sheet number at x 55. 120 x 60 until it has a value, then 55 + 18 x (characters
// + 1) wide.
class IconNumItem : public Item {
 public:
  explicit IconNumItem(std::string name = "num");

  std::string className() const override { return "cc.vyx.velisse.item::IconNumItem"; }

  // An asset path; empty changes nothing.
  void setIcon(const std::string& path);
  // The number it holds is ignored.
  void setValue(std::int32_t value);
  std::int32_t value() const { return value_.value_or(0); }

  const ImagePtr& picture() const { return picture_; }
  const NumberItemPtr& number() const { return number_; }

 protected:
  void init() override;

 private:
  std::string name_;
  std::string icon_;
  std::optional<std::int32_t> value_;
  ImagePtr picture_;
  NumberItemPtr number_;
};

}  // namespace cc::vyx::velisse::item
