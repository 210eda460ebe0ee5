#pragma once

#include <array>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AbilityItem.h"
#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// The ability panel: a frame and seven rows, 70 px apart, for singing, acting, charm,
// confidence, wisdom, fame and closeness.
class AbilitysItem : public Item {
 public:
  static constexpr std::array<std::int32_t, 7> ORDER{1, 2, 3, 5, 4, 6, 7};

  AbilitysItem();

  std::string className() const override { return "cc.vyx.velisse.item::AbilitysItem"; }

  // The girl becomes the data and each row shows her ability of its type. The rows exist only
  // once the panel has reached the stage; before that nothing changes.
  void readDatas(int cmd, const platform::Value& girl) override;
  void update(const std::shared_ptr<vorn::utils::Observable>& = nullptr,
              const platform::Value& = {}) override {}

  const std::array<AbilityItemPtr, 7>& rows() const { return rows_; }

 protected:
  void init() override;

 private:
  std::array<AbilityItemPtr, 7> rows_{};
};

using AbilitysItemPtr = std::shared_ptr<AbilitysItem>;

}  // namespace cc::vyx::velisse::item
