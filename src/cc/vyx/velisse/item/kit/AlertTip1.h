/*
 * Passes its own colour up to AlertTip's protected constructor and leaves the layout and the text
 * handling to the base.
 */
#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AlertTip.h"

namespace cc::vyx::velisse::item {

// The message box with both texts in yellow.
class AlertTip1 : public AlertTip {
 public:
  // Hides the base constant without replacing it: AlertTip's own code, such as addCentredLine(),
  // still uses white.
  static constexpr std::uint32_t COLOR = 0xF5F371;

  AlertTip1(int w, int h, int state = 0) : AlertTip(w, h, state, COLOR) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertTip1"; }

  // Hides AlertTip::show(), which would make a white box.
  static std::shared_ptr<AlertTip1> show(const std::string& text, const std::string& title = "",
                                         int state = 1,
                                         const platform::Listener& closeHandler = nullptr);
};

using AlertTip1Ptr = std::shared_ptr<AlertTip1>;

}  // namespace cc::vyx::velisse::item
