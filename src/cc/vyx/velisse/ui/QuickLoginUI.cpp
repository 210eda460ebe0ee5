/*
 * Builds the start screen, whose ways in depend on the channel and whose server part depends on
 * how many servers are known. Channels AND and IOS get two buttons, one calling Common::login()
 * and one leading to the account login; other channels get a single picture and a click listener
 * on the whole screen. With more than one server, a button to the server choice and two texts are
 * added, and the ways in move down by 80. update() refreshes just those texts, and the two sound
 * buttons share one toggle.
 */
#include "cc/vyx/velisse/ui/QuickLoginUI.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/utils/AccountUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::ui {

namespace {

constexpr const char* BACK = "ui/{lang}login_back.jpg";
constexpr const char* LOGO = "ui/{lang}logo.png";
constexpr const char* SERVER = "ui/{lang}item/server.png";
constexpr const char* QUICK_ENTER = "ui/{lang}button/quick_enter.png";
constexpr const char* USER_LOGIN = "ui/{lang}button/user_login.png";
constexpr const char* ENTER = "ui/{lang}button/enter.png";
constexpr const char* SOUND_ON = "ui/item/sound_1.png";
constexpr const char* SOUND_OFF = "ui/item/sound_0.png";

// Fixed widths serve for centring, so a position does not depend on whether the picture has
// loaded: on a stage 640 wide, a 188 wide button goes to x = 226.
constexpr double SERVER_WIDTH = 407;
constexpr double BUTTON_WIDTH = 188;
constexpr double ENTER_WIDTH = 305;

item::ImagePtr picture(const char* path) {
  return std::make_shared<item::Image>(utils::AssetFile(Common::getPath(path)));
}

}  // namespace

QuickLoginUI::QuickLoginUI(const std::shared_ptr<platform::DisplayObjectContainer>&) {}

bool QuickLoginUI::plainBuild() {
  std::string channel = Common::getPlatform();
  return channel == "AND" || channel == "IOS";
}

// Repeats the choice init() makes between the two buttons and the single picture, so a picture
// changed there must be changed here too. The background and the server button are not in the
// list.
void QuickLoginUI::preload() {
  std::vector<const char*> paths = {LOGO, SOUND_ON, SOUND_OFF};
  if (plainBuild()) {
    paths.insert(paths.end(), {QUICK_ENTER, USER_LOGIN});
  } else {
    paths.push_back(ENTER);
  }
  for (const char* path : paths) utils::AssetFile(Common::getPath(path), true);
}

std::pair<item::ImagePtr, item::ImagePtr> QuickLoginUI::addTitle(UI& screen) {
  double w = utils::AccountUtil::stageWidth();
  double h = utils::AccountUtil::stageHeight();
  auto back = picture(BACK);
  // Rounds down rather than toward zero, which differs for a background larger than the stage: a
  // difference of -81 gives -41.
  back->setX(std::floor((w - BACK_WIDTH) / 2));
  back->setY(std::floor((h - BACK_HEIGHT) / 2));
  screen.addChild(back);
  auto logo = picture(LOGO);
  logo->setX((w - LOGO_WIDTH) / 2);
  logo->setY((h - LOGO_HEIGHT) / 2);
  screen.addChild(logo);
  return {back, logo};
}

// Adds the button to this screen at once, so the order of calls is also the drawing order.
item::ButtonPtr QuickLoginUI::pictureButton(const char* path, double x, double y) {
  auto button = std::make_shared<item::Button>(picture(path));
  button->setX(x);
  button->setY(y);
  addChild(button);
  return button;
}

void QuickLoginUI::init() {
  UI::init();
  double w = utils::AccountUtil::stageWidth();
  double h = utils::AccountUtil::stageHeight();
  bool plain = plainBuild();
  bool several = Common::servers.size() > 1;

  std::tie(back_, logo_) = addTitle(*this);
  // In a store build a tap anywhere enters: the background takes it for the screen.
  back_->setMouseEnabled(!plain);

  if (several) {
    serverButton_ = pictureButton(SERVER, (w - SERVER_WIDTH) / 2, h - 440);
    serverButton_->setAlpha(0.75);
    serverButton_->addEventListener(platform::MouseEvent::CLICK,
                                    guardedListener([](platform::Event& e) {
                                      // Outside the two plain channels the screen itself listens
                                      // for clicks, and without this the same click would bubble
                                      // up and log in as well.
                                      e.stopPropagation();
                                      Navigator::flow(Navigator::SERVER_SELECT);
                                    }));
  }

  version_ = std::make_shared<item::Text>();
  version_->setType(item::Text::TEXT_LABEL);
  version_->setSize(16);
  version_->setColor(0xFFFFFF);
  version_->setText("Ver:" + Common::versionCode);
  version_->setX(5);
  version_->setY(h - 20);
  addChild(version_);

  if (several) {
    serverName_ = std::make_shared<item::Text>();
    serverName_->setType(item::Text::TEXT_LABEL_CENTER);
    serverName_->setSize(30);
    serverName_->setColor(NAME_COLOR);
    serverName_->setBColor(NAME_OUTLINE);
    serverName_->setY(h - 340);
    addChild(serverName_);
    serverState_ = std::make_shared<item::Text>();
    serverState_->setType(item::Text::TEXT_LABEL_CENTER);
    serverState_->setSize(24);
    serverState_->setY(h - 336);
    addChild(serverState_);
    // Called after both texts exist, because update() returns early while either is missing.
    update();
  }

  if (plain) {
    // On a stage 960 high the two buttons sit at 700 and 780 with a server choice above them, and
    // at 620 and 700 without one.
    quickEnter_ = pictureButton(QUICK_ENTER, (w - BUTTON_WIDTH) / 2, h - (several ? 260 : 340));
    quickEnter_->addEventListener(platform::MouseEvent::CLICK,
                                  guardedListener([](platform::Event&) { Common::login(); }));
    userLogin_ = pictureButton(USER_LOGIN, (w - BUTTON_WIDTH) / 2, h - (several ? 180 : 260));
    userLogin_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                                   Navigator::flow(Navigator::LOGIN);
                                 }));
  } else {
    // A plain picture with no listener of its own; a tap on it is handled by the screen's listener
    // below.
    enter_ = picture(ENTER);
    enter_->setX((w - ENTER_WIDTH) / 2);
    enter_->setY(h - (several ? 250 : 330));
    addChild(enter_);
    addEventListener(platform::MouseEvent::CLICK,
                     guardedListener([](platform::Event&) { Common::login(); }));
  }

  // Both buttons lie on the same spot, and showSound() leaves one of them visible.
  soundOn_ = pictureButton(SOUND_ON, w - 90, h - 85);
  soundOff_ = pictureButton(SOUND_OFF, w - 90, h - 85);
  auto toggle = guardedListener([this](platform::Event& e) {
    // Keeps a tap on the sound button from also reaching the screen's login listener.
    e.stopPropagation();
    // The flag is read at the tap, so one closure serves both buttons; showSound() then swaps them
    // to match the new state.
    Common::setSound(!Common::isBgm);
    showSound();
  });
  soundOn_->addEventListener(platform::MouseEvent::CLICK, toggle);
  soundOff_->addEventListener(platform::MouseEvent::CLICK, toggle);
  showSound();

  Common::initPlatform();
}

void QuickLoginUI::showSound() {
  if (soundOn_) soundOn_->setVisible(Common::isBgm);
  if (soundOff_) soundOff_->setVisible(!Common::isBgm);
}

// Does nothing when there is no server choice, as the two texts are then never made.
void QuickLoginUI::update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) {
  if (!serverName_ || !serverState_) return;
  auto server = Common::getServerData();
  double w = utils::AccountUtil::stageWidth();
  serverName_->setText(server ? server->name : "");
  // The text must be set first, since its width decides the position: a name 100 wide on a stage
  // 640 wide starts at 270. Without a server the name is empty.
  serverName_->setX(w / 2 - serverName_->width() / 2);
  Common::getServarState(serverState_, server);
  serverState_->setX(w / 2 + 40);
}

}  // namespace cc::vyx::velisse::ui
