#include "cc/vyx/velisse/ui/LoadUI.h"

#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "cc/vyx/velisse/utils/LoadUtil.h"
#include "platform/core/ErrorEvent.h"
#include "platform/core/Event.h"

namespace cc::vyx::velisse::ui {

void LoadUI::init() {
  StartUpScreen::init();
  addBackground();
  movie_ =
      std::make_shared<item::MovieItem>(utils::AssetFile(Common::getPath("ui/loading.dbs")), true);
  movie_->setX(std::trunc(stageWidth() / 2));
  movie_->setY(std::trunc(stageHeight() / 2));
  // Nothing loads before the animation shows; without it the loading still starts.
  movie_->addEventListener(platform::Event::COMPLETE,
                           platform::makeListener([this](platform::Event&) { go(); }));
  movie_->addEventListener(platform::ErrorEvent::IO_ERROR,
                           platform::makeListener([this](platform::Event&) { go(); }));
  addChild(movie_);
  armStep([this] { startLoading(); });
}

void LoadUI::startLoading() {
  std::weak_ptr<LoadUI> self = std::static_pointer_cast<LoadUI>(shared_from_this());
  utils::LoadUtil::onProgress = [self](int value) {
    if (auto screen = self.lock()) screen->setProgress(value);
  };
  utils::LoadUtil::onComplete = [] { onLoaded(); };
  utils::LoadUtil::initLoad();
}

void LoadUI::onLoaded() {
  // Only now are the tables in: the account and its role may be built.
  Common::load();
  Common::getServer();
  flowOn();
}

}  // namespace cc::vyx::velisse::ui
