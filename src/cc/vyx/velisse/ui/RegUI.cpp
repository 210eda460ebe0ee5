/*
 * Builds the registration form and carries it through to a logged-in account. submit() runs
 * check() over the four fields, and only a form that passes goes out with REG_KEY, while its
 * account and password wait in sentAcct_ and sentPass_. When the reply comes, readDatas() moves
 * them into the shared user data, fills the role from the same reply, saves and flows to
 * GAME_TASKING.
 */
#include "cc/vyx/velisse/ui/RegUI.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/ui/LoginUI.h"
#include "cc/vyx/velisse/utils/AccountUtil.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::ui {

namespace {

constexpr double FIELD_WIDTH = 150;
constexpr double FIELD_HEIGHT = 35;
constexpr int LIMIT = 16;

}  // namespace

item::ButtonPtr RegUI::textButton(const std::string& label) {
  auto button = std::make_shared<item::Button>();
  button->setLable(label);
  return button;
}

item::TextPtr RegUI::labelled(UI& screen, const std::string& label, double y, int maxLength,
                              bool password, bool anyCharacters) {
  auto field = LoginUI::field(24, FIELD_WIDTH, FIELD_HEIGHT, maxLength, password);
  if (anyCharacters) field->setAllowedChars(std::nullopt);
  field->setX((utils::AccountUtil::stageWidth() - FIELD_WIDTH) / 2);
  field->setY(y);
  auto text = std::make_shared<item::Text>();
  text->setType(item::Text::TEXT_LABEL_R);
  text->setSize(24);
  text->setColor(0xFFFFFF);
  text->setText(label);
  // The width is read only after type, size and text are set, since the label ends 10 left of the
  // field. On a stage 640 wide the field stands at (640 - 150) / 2 = 245, so a label 60 wide
  // starts at 175.
  text->setX(field->x() - 10 - text->width());
  text->setY(y);
  screen.addChild(text);
  screen.addChild(field);
  return field;
}

RegUI::RegUI(const std::shared_ptr<platform::DisplayObjectContainer>&) {
  // The rows start at half the stage height, 50 apart: 480, 530, 580 and 630 on a stage 960 high.
  double top = utils::AccountUtil::stageHeight() / 2;
  account_ = labelled(*this, "acct:", top, LIMIT, false, false);
  password_ = labelled(*this, "pass:", top + 50, LIMIT, true, false);
  repeat_ = labelled(*this, "重复pass:", top + 100, LIMIT, true, false);
  name_ = labelled(*this, "name:", top + 150, LIMIT, false, true);
  ok_ = textButton("确定");
  ok_->setX(utils::AccountUtil::stageWidth() - 120);
  ok_->setY(utils::AccountUtil::stageHeight() - 60);
  ok_->addEventListener(platform::MouseEvent::CLICK,
                        guardedListener([this](platform::Event&) { submit(); }));
  addChild(ok_);
  cancel_ = textButton("取消");
  cancel_->setX(20);
  cancel_->setY(utils::AccountUtil::stageHeight() - 60);
  cancel_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                              Navigator::flow(Navigator::CMD_BACK);
                            }));
  addChild(cancel_);
}

std::string RegUI::checkName(const std::string& name) {
  if (name.empty()) return "用户名不为空";
  // Counted in UTF-16 units, so a name of three Chinese characters is too short.
  if (!utils::AccountUtil::within(name, 4, 16)) return "用户名长度4到16之间";
  return "";
}

std::string RegUI::check(const std::string& acct, const std::string& pass,
                         const std::string& repeat, const std::string& name) {
  using utils::AccountUtil;
  if (acct.empty()) return "用户名不为空";
  if (!AccountUtil::within(acct, 4, 16)) return "用户名长度4到16之间";
  if (pass.empty()) return "密码不为空";
  if (!AccountUtil::within(pass, 6, 16)) return "密码长度6到16之间";
  // The repeat needs no length check: it must equal a password that has already passed its own.
  if (repeat.empty()) return "确认密码不为空";
  if (repeat != pass) return "确认密码不正确";
  return checkName(name);
}

void RegUI::submit() {
  std::string acct = account_->text();
  std::string pass = password_->text();
  if (auto refusal = check(acct, pass, repeat_->text(), name_->text()); !refusal.empty()) {
    utils::AccountUtil::tell(refusal);
    return;
  }
  auto user = data::UserData::getInstance();
  // The former account and password leave the user data before the request; readDatas() sets the
  // new ones.
  user->setAcct("");
  user->setPass("");
  // The reply is paired with these copies, because the fields can still be edited while it is on
  // its way.
  sentAcct_ = acct;
  sentPass_ = pass;
  Command::send(Command::REG_KEY, {{"acct", acct}, {"pwd", pass}, {"name", name_->text()}});
}

void RegUI::readDatas(int cmd, const platform::Value& data) {
  if (cmd != Command::REG_KEY) return;
  auto reply = data.as<platform::JsonObject>();
  if (!reply) return;
  // A registration this screen never sent would put an empty account in the user file.
  if (sentAcct_.empty()) {
    Command::showError(utils::AccountUtil::LOGIN_FAILED);
    return;
  }
  auto user = data::UserData::getInstance();
  user->setAcct(sentAcct_);
  user->setPass(sentPass_);
  user->parse(reply->json());
  // A new RoleData takes the reply, so nothing of an earlier role stays; the save waits until user
  // and role are both filled.
  user->setRole(std::make_shared<data::RoleData>());
  user->role()->parse(reply->json());
  Common::save();
  Navigator::flow(Navigator::GAME_TASKING);
}

}  // namespace cc::vyx::velisse::ui
