#include "Velisse.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/ScreenClasses.h"
#include "cc/vyx/velisse/data/CredentialStore.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "cc/vyx/velisse/ui/StartUpScreen.h"
#include "platform/display/Keyboard.h"
#include "platform/display/Stage.h"
#include "platform/geom/Rectangle.h"
#include "vorn/display/AppMode.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/system/System.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/Sleep.h"
#include "vorn/utils/debug/Debug.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using vorn::display::AppMode;

Velisse::Velisse() : App(STATE) {}

std::string Velisse::quitText(const std::string& language) {
  if (language == "zh-CN") return "退出游戏?";
  if (language == "zh-TW") return "退出遊戲?";
  if (language == "ja") return "ゲームを終了します?";
  if (language == "en") return "Quit the game?";
  return "";
}

void Velisse::init() {
  int w = static_cast<int>(width());
  int h = static_cast<int>(height());
  std::string svd = vorn::system::System::SVD();
  if (svd.find("IOS") != std::string::npos) {
    if (w > 768 && h > 1136) {
      setSize(768, 1024);
      setMode(AppMode::MODE_SHOWALL);
    }
  } else if (svd.find("AND") != std::string::npos) {
    setSize(600, 960);
    setMode(AppMode::MODE_EXACTFIT);
  }
  setScrollRect(platform::Rectangle(0, 0, width(), height()));
  // Passwords live in the desktop's secret store before anything reads or writes the user file.
  cc::vyx::velisse::data::UserData::setCredentialStore(
      cc::vyx::velisse::data::CredentialStore::system());
  Common::initialize();
  cc::vyx::velisse::ScreenClasses::registerAll();
  Navigator::setMain(application());
  Navigator::setPopup(popupLayer());
  // The wait counts from here: the backdrop's decode and the first frame are done within it.
  vorn::utils::Sleep(FIRST_FLOW_DELAY, [] { Navigator::flow(); });
  // The first frame, drawn while the first flow waits, has the GL driver compile the drawing code
  // that the first screens' frames would otherwise compile after the wait.
  if (auto shown = stage()) shown->warmUpRenderer();
  showBackdrop();
  cc::vyx::velisse::ui::QuickLoginUI::preload();
}

void Velisse::showBackdrop() {
  // The first screen opens only after the first flow's wait, and its own copy of the picture
  // shows a moment later still: until then the window would be the stage's plain colour.
  backdrop_ = cc::vyx::velisse::ui::StartUpScreen::backdrop();
  if (!backdrop_) return;
  addChildAt(backdrop_, 0);
  std::weak_ptr<Velisse> life = as<Velisse>();
  backdropWatch_ = platform::makeListener([life](platform::Event&) {
    if (auto app = life.lock()) app->dropBackdropInGame();
  });
  addEventListener(platform::Event::ENTER_FRAME, backdropWatch_);
}

void Velisse::dropBackdropInGame() {
  if (!Navigator::inGame(Navigator::getInstance()->current())) return;
  removeEventListener(platform::Event::ENTER_FRAME, backdropWatch_);
  backdropWatch_ = nullptr;
  if (backdrop_) removeChild(backdrop_);
  backdrop_ = nullptr;
}

void Velisse::onKeyMainDown(platform::KeyboardEvent& e) {
  if (e.keyCode() != platform::Keyboard::BACK || closed_) return;
  e.preventDefault();
  std::string text = quitText(vorn::system::System::language().value_or(""));
  std::weak_ptr<Velisse> life = as<Velisse>();
  auto handler = platform::makeListener([life](platform::Event& event) {
    auto app = life.lock();
    if (!app) return;
    app->closed_ = false;
    auto* close = dynamic_cast<vorn::events::CloseEvent*>(&event);
    if (close && close->detail == vorn::events::CloseEvent::ENTER) Common::exit();
  });
  auto prompt = cc::vyx::velisse::item::AlertTip::show(text, "", 3, handler);
  Navigator::pop(prompt, true, vorn::ui::AlignMode::CENTER);
  closed_ = true;
}

void Velisse::activate() {
  Navigator::activate();
}

void Velisse::deActivate() {
  Navigator::deActivate();
}

void Velisse::resize() {
  App::resize();
  vorn::utils::debug::Debug::println(std::string("场景尺寸改:") + platform::numberToText(width()) +
                                     "x" + platform::numberToText(height()));
}
