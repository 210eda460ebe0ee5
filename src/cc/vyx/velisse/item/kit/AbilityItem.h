#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/AbilityData.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One row of the ability panel: the ability's name picture and its level, the girl's own level
// followed by "+" and what her equipment adds.
class AbilityItem : public Item {
 public:
  explicit AbilityItem(std::int32_t type);

  std::string className() const override { return "cc.vyx.velisse.item::AbilityItem"; }

  std::int32_t type() const { return type_; }
  // Only the text is kept; before the build nothing happens.
  void setAbility(const data::AbilityDataPtr& ability);
  void setData(const platform::Value& value) override;

  // The level text of an ability.
  static std::string levelText(const data::AbilityData& ability);

  const TextPtr& text() const { return text_; }

 protected:
  void init() override;

 private:
  std::int32_t type_;
  TextPtr text_;
};

using AbilityItemPtr = std::shared_ptr<AbilityItem>;

}  // namespace cc::vyx::velisse::item
