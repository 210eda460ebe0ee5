#include "cc/vyx/velisse/ui/StartUpScreen.h"

#include <cmath>
#include <variant>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "cc/vyx/velisse/utils/Assets.h"
#include "platform/core/Timer.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::ui {

namespace {
constexpr double kBackgroundWidth = 768;
constexpr double kBackgroundHeight = 1136;
}  // namespace

StartUpScreen::~StartUpScreen() {
  if (wait_) platform::Timer::cancelCall(wait_);
}

void StartUpScreen::dispose() {
  disarm();
  UI::dispose();
}

double StartUpScreen::stageWidth() {
  auto app = vorn::system::System::app();
  return app ? app->width() : 0;
}

double StartUpScreen::stageHeight() {
  auto app = vorn::system::System::app();
  return app ? app->height() : 0;
}

void StartUpScreen::flowOn() {
  Navigator::flow();
}

void StartUpScreen::addBackground() {
  auto back = std::make_shared<item::Image>(utils::AssetFile(Common::getPath(BACKGROUND), true));
  back->setX(std::trunc((stageWidth() - kBackgroundWidth) / 2));
  back->setY(std::trunc((stageHeight() - kBackgroundHeight) / 2));
  addChild(back);
}

platform::DisplayObjectPtr StartUpScreen::backdrop() {
  // Decoded into the asset cache, whose entry the screens' own copies then show: one decode and
  // one texture for all of them.
  auto entry = utils::Assets::getPicture(Common::getPath(BACKGROUND));
  if (!std::holds_alternative<utils::AssetData::BitmapPtr>(entry->peek())) return nullptr;
  auto shown = std::make_shared<item::Image>(entry);
  // Only a picture under everything: a tap that misses the screens is not its.
  shown->setMouseEnabled(false);
  shown->setMouseChildren(false);
  shown->setX(std::trunc((stageWidth() - kBackgroundWidth) / 2));
  shown->setY(std::trunc((stageHeight() - kBackgroundHeight) / 2));
  return shown;
}

void StartUpScreen::armStep(std::function<void()> step, bool wait) {
  step_ = std::move(step);
  stepped_ = false;
  cancelWait();
  if (!wait) return;
  // The screen's own timer, not the shared one-shot sleep, which later waits replace.
  wait_ = platform::Timer::callLater(ASSET_WAIT_MS, [this] {
    wait_ = 0;
    go();
  });
}

void StartUpScreen::go() {
  if (stepped_) return;
  stepped_ = true;
  cancelWait();
  // The step may dispose this screen: keep it alive through the call.
  auto hold = std::static_pointer_cast<StartUpScreen>(shared_from_this());
  auto step = std::move(step_);
  if (step) step();
}

void StartUpScreen::disarm() {
  cancelWait();
  step_ = nullptr;
  stepped_ = true;
}

void StartUpScreen::cancelWait() {
  if (!wait_) return;
  platform::Timer::cancelCall(wait_);
  wait_ = 0;
}

}  // namespace cc::vyx::velisse::ui
