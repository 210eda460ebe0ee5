#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/BarColorItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/ui/StartUpScreen.h"

namespace cc::vyx::velisse::ui {

// Runs the resource update and shows its reports: a bar along the bottom and a tip line.
class UpdateUI : public StartUpScreen {
 public:
  static constexpr std::uint32_t BAR_COLOR = 0xCC5500;
  static constexpr std::uint32_t BAR_BACK = 0x000000;
  static constexpr std::uint32_t TIP_OUTLINE = 0x000000;

  UpdateUI() = default;
  std::string className() const override { return "cc.vyx.velisse.ui::UpdateUI"; }

  // Sets the bar's percent.
  void setProgress(std::int32_t value);

  const item::BarColorItemPtr& bar() const { return bar_; }
  const item::TextPtr& tip() const { return tip_; }

 protected:
  void init() override;

 private:
  item::BarColorItemPtr bar_;
  item::TextPtr tip_;
};

}  // namespace cc::vyx::velisse::ui
