/*
 * Builds a screen with a name field, an OK and a cancel button, and registers the entered name. OK
 * runs submit(), which checks the name here before sending it; the reply comes back through
 * readDatas(), which moves on to the game. Cancel goes back without sending.
 */
#include "cc/vyx/velisse/ui/CreateUI.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/ui/RegUI.h"
#include "cc/vyx/velisse/utils/AccountUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::ui {

CreateUI::CreateUI(const std::shared_ptr<platform::DisplayObjectContainer>&) {
  double w = utils::AccountUtil::stageWidth();
  double h = utils::AccountUtil::stageHeight();
  addChild(std::make_shared<item::Image>(utils::AssetFile(Common::getPath("ui/01_20.png"))));
  name_ = RegUI::labelled(*this, "name:", h / 2, 16, false, false);
  ok_ = RegUI::textButton("确定");
  ok_->setX(w - 120);
  ok_->setY(h - 60);
  ok_->addEventListener(platform::MouseEvent::CLICK,
                        guardedListener([this](platform::Event&) { submit(); }));
  addChild(ok_);
  cancel_ = RegUI::textButton("取消");
  cancel_->setX(20);
  cancel_->setY(h - 60);
  cancel_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                              Navigator::flow(Navigator::CMD_BACK);
                            }));
  addChild(cancel_);
}

void CreateUI::submit() {
  std::string name = name_->text();
  // An empty text from the check means the name is accepted. A refusal is told to the player and
  // nothing is sent, so the field keeps its text for another try.
  if (auto refusal = RegUI::checkName(name); !refusal.empty()) {
    utils::AccountUtil::tell(refusal);
    return;
  }
  auto user = data::UserData::getInstance();
  // Account and password are read at the tap, so UserData must hold them by then.
  Command::send(Command::REG_KEY,
                {{"acct", user->acct()}, {"pwd", user->loginPassword()}, {"name", name}});
}

void CreateUI::readDatas(int cmd, const platform::Value&) {
  if (cmd == Command::REG_KEY) Navigator::flow(Navigator::GAME);
}

}  // namespace cc::vyx::velisse::ui
