#include "cc/vyx/velisse/ui/LogoUI.h"

#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/Event.h"
#include "vorn/utils/Sleep.h"

namespace cc::vyx::velisse::ui {

LogoUI::LogoUI() {
  logo_ = std::make_shared<item::Image>(utils::AssetFile(Common::getPath("ui/logo.png"), true));
  // The image is this screen's own child: its listeners go with it.
  logo_->addEventListener(platform::Event::COMPLETE,
                          platform::makeListener([this](platform::Event&) { onShown(); }));
  logo_->addEventListener(platform::ErrorEvent::IO_ERROR,
                          platform::makeListener([this](platform::Event&) { go(); }));
  addChild(logo_);
  // Without its picture the logo must not hold the game up.
  armStep([] { flowOn(); });
}

void LogoUI::onShown() {
  logo_->setX(std::trunc((stageWidth() - logo_->width()) / 2));
  logo_->setY(std::trunc((stageHeight() - logo_->height()) / 2));
  // From here the logo's own three seconds on the shared sleep lead on.
  disarm();
  vorn::utils::Sleep(LOGO_MS, [] { flowOn(); });
}

}  // namespace cc::vyx::velisse::ui
