#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/HonorData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/StarItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One achievement's tile: its icon (grey until the achievement is finished), its stars and its
// name. A checked tile glows golden inside its edges.
class HonorItem : public Item {
 public:
  static constexpr int SIZE = 158;
  static constexpr std::uint32_t GLOW_COLOR = 0xFFD500;
  static constexpr double GLOW_BLUR = 20;
  static constexpr double STAR_SCALE = 0.85;

  explicit HonorItem(data::HonorDataPtr data);
  std::string className() const override { return "cc.vyx.velisse.item::HonorItem"; }

  const data::HonorDataPtr& honor() const { return honor_; }
  bool checked() const { return checked_; }
  void setChecked(bool value);
  // A cell of the achievement's "sys_achievement" row.
  static std::string cell(const data::HonorData& honor, const char* column);
  // The icon's asset path; "" for a cell leaving its folder.
  static std::string iconPath(const data::HonorData& honor);

  const ImagePtr& icon() const { return icon_; }
  const StarItemPtr& stars() const { return stars_; }
  const TextPtr& name() const { return name_; }

  void dispose() override;

 protected:
  void init() override;

 private:
  void drawGlow();

  data::HonorDataPtr honor_;
  bool checked_ = false;
  ImagePtr icon_;
  StarItemPtr stars_;
  TextPtr name_;
};

using HonorItemPtr = std::shared_ptr<HonorItem>;

}  // namespace cc::vyx::velisse::item
