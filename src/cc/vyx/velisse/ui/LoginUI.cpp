/*
 * Builds the account login screen and handles both ends of a login: the tap that sends the typed
 * name and password, and the reply that makes them the current user. Nothing is stored at the tap;
 * readDatas() takes the name and password from the fields when the answer arrives. From there the
 * order matters: user data first, then a new role filled from the reply, then saving, and entering
 * the game last.
 */
#include "cc/vyx/velisse/ui/LoginUI.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "cc/vyx/velisse/utils/AccountUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::ui {

namespace {

item::ImagePtr picture(const char* path, double x, double y) {
  auto image = std::make_shared<item::Image>(utils::AssetFile(Common::getPath(path)));
  image->setX(x);
  image->setY(y);
  return image;
}

}  // namespace

LoginUI::LoginUI(const std::shared_ptr<platform::DisplayObjectContainer>&) {}

item::TextPtr LoginUI::field(double size, double w, double h, int maxLength, bool password) {
  auto text = std::make_shared<item::Text>();
  if (password) text->setType(item::Text::TEXT_PASS);
  text->setInput(true);
  text->setSize(size);
  text->setColor(0xFFFFFF);
  text->setWidth(w);
  text->setHeight(h);
  text->setMaxLength(maxLength);
  text->setAllowedChars(std::string(utils::AccountUtil::PATTERN));
  return text;
}

// Positions hang on the left edge of a centred block BLOCK_WIDTH wide and on the bottom of the
// stage. On a stage 640 wide, left is (640 - 530) / 2 = 55, so the fields start at 175 and the
// buttons at 115 and 400.
void LoginUI::init() {
  UI::init();
  double w = utils::AccountUtil::stageWidth();
  double h = utils::AccountUtil::stageHeight();
  QuickLoginUI::addTitle(*this);
  double left = (w - BLOCK_WIDTH) / 2;
  addChild(picture("ui/item/input_back.png", left + 115, h - 400));
  addChild(picture("ui/item/input_back.png", left + 115, h - 320));
  addChild(picture("ui/{lang}item/username.png", left, h - 400));
  addChild(picture("ui/{lang}item/password.png", left, h - 320));
  account_ = field(50, 405, 75, ACCOUNT_LENGTH, false);
  account_->setX(left + 120);
  account_->setY(h - 390);
  addChild(account_);
  password_ = field(50, 405, 75, PASSWORD_LENGTH, true);
  password_->setX(left + 120);
  password_->setY(h - 310);
  addChild(password_);

  login_ = std::make_shared<item::Button>(picture("ui/{lang}button/user_enter.png", 0, 0));
  login_->setX(left + 60);
  login_->setY(h - 220);
  login_->addEventListener(
      platform::MouseEvent::MOUSE_UP, guardedListener([this](platform::Event&) {
        // The texts are read when the button is released, so the command carries what the fields
        // hold at that moment.
        Command::send(Command::USERS_LOGIN_KEY,
                      {{"acct", account_->text()}, {"pwd", password_->text()}});
      }));
  addChild(login_);
  return_ = std::make_shared<item::Button>(picture("ui/{lang}button/return.png", 0, 0));
  return_->setX(left + 345);
  return_->setY(h - 220);
  return_->addEventListener(platform::MouseEvent::MOUSE_UP, guardedListener([](platform::Event&) {
                              Navigator::flow(Navigator::CMD_BACK);
                            }));
  addChild(return_);
}

void LoginUI::readDatas(int cmd, const platform::Value& data) {
  // Replies to other commands are ignored, and one that is not a JSON object ends here without a
  // message, leaving user and role untouched.
  if (cmd != Command::USERS_LOGIN_KEY) return;
  auto reply = data.as<platform::JsonObject>();
  if (!reply) return;
  std::string acct = account_ ? account_->text() : "";
  // Fields left empty are sent as they are; a server that lets them through gives no account to
  // save.
  if (acct.empty()) {
    Command::showError(utils::AccountUtil::LOGIN_FAILED);
    return;
  }
  auto user = data::UserData::getInstance();
  user->setAcct(std::move(acct));
  user->setPass(password_ ? password_->text() : "");
  user->parse(reply->json());
  // Only this account's saved task progress goes into its role.
  user->setRole(std::make_shared<data::RoleData>());
  // Must follow the change of role: with the old one still set, role() below would return it and
  // the reply would be parsed into the previous account's data.
  Common::loadData();
  user->role()->parse(reply->json());
  Common::isLogin = true;
  Common::save();
  utils::AccountUtil::enterGame();
}

}  // namespace cc::vyx::velisse::ui
