#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/DateData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/StarItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The card of one date place ("sys_date" row of the place's id): its picture, its stars and its
// name. A closed place's picture is grey whether chosen or not; the chosen card glows inside
// its edge. The card takes taps itself, its parts do not. A place without its row shows an empty
// card that can still be chosen.
class DateItem : public Item {
 public:
  static constexpr int SIDE = 158;
  static constexpr std::uint32_t GLOW_COLOR = 0xFFD500;
  static constexpr double GLOW_BLUR = 20;

  explicit DateItem(data::DateDataPtr data);

  std::string className() const override { return "cc.vyx.velisse.item::DateItem"; }

  const data::DateDataPtr& date() const { return date_; }
  bool checked() const { return checked_; }
  // Only a change redraws the glow.
  void setChecked(bool value);
  // How many times the glow was redrawn.
  int redraws() const { return redraws_; }

  // The parts, null before the build (the picture and name also without the place's row).
  const ImagePtr& picture() const { return picture_; }
  const StarItemPtr& stars() const { return stars_; }
  const TextPtr& name() const { return name_; }

  // The place's "sys_date" cell; "" without the row.
  static std::string cell(std::int32_t id, const char* column);

 protected:
  void init() override;

 private:
  void showGlow();

  data::DateDataPtr date_;
  bool checked_ = false;
  int redraws_ = 0;
  ImagePtr picture_;
  StarItemPtr stars_;
  TextPtr name_;
};

using DateItemPtr = std::shared_ptr<DateItem>;

}  // namespace cc::vyx::velisse::item
