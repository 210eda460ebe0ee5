#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/ui/StartUpScreen.h"

namespace cc::vyx::velisse::ui {

// The maker's logo, shown in one channel's build before the update: centred once it shows,
// then the next screen after three seconds.
class LogoUI : public StartUpScreen {
 public:
  static constexpr double LOGO_MS = 3000;

  // Builds its content at once; the navigator adds it to the application layer.
  LogoUI();
  std::string className() const override { return "cc.vyx.velisse.ui::LogoUI"; }

  const item::ImagePtr& logo() const { return logo_; }

 private:
  void onShown();

  item::ImagePtr logo_;
};

}  // namespace cc::vyx::velisse::ui
