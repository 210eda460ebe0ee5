/*
 * Lets the player give a guest account a name and password. init builds the popup for a bound or
 * an unbound account, and bind checks the two texts and sends them with REG_KEY. The reply arrives
 * in readDatas, which writes the sent texts into the user data, merges the reply, saves and steps
 * back. The two sent strings link request and reply, so bind has to come before a reply is
 * accepted.
 */
#include "cc/vyx/velisse/item/start/AlertBindItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/ui/LoginUI.h"
#include "cc/vyx/velisse/utils/AccountUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

// The centre handed to the nine-part grid: this area stretches with the popup, while the corners
// around it keep their size.
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};

utils::AssetDataPtr asset(const char* path) {
  return utils::AssetFile(Common::getPath(path));
}

std::shared_ptr<Scale9Grid> grid(const char* path, double x, double y, double w, double h,
                                 std::optional<platform::Rectangle> centre = std::nullopt) {
  auto g = std::make_shared<Scale9Grid>(asset(path), centre);
  g->setX(x);
  g->setY(y);
  g->setWidth(w);
  g->setHeight(h);
  return g;
}

ImagePtr picture(const char* path, double x, double y) {
  auto image = std::make_shared<Image>(asset(path));
  image->setX(x);
  image->setY(y);
  return image;
}

}  // namespace

AlertBindItem::AlertBindItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

void AlertBindItem::init() {
  AlertItem::init();
  // The fields and buttons are children of the popup, so taps have to reach them.
  setMouseChildren(true);
  auto user = data::UserData::getInstance();
  // Read once, here: the layout does not change if the account is bound while the popup is open.
  bool bound = user->isBundle();

  addChild(grid("ui/item/item_back.png", 0, 0, WIDTH, HEIGHT, FRAME_CENTRE));
  addChild(grid("ui/item/item_box_26.png", 40, 100, 470, 180));
  addChild(picture("ui/item/item_line.png", 60, 95));
  addChild(picture("ui/item/item_line.png", 60, 190));
  addChild(picture("ui/{lang}item/user_input.png", 60, 125));
  addChild(picture("ui/{lang}item/pass_input.png", 60, 210));
  addChild(grid("ui/item/input_back.png", 190, 118, 300, 60));
  addChild(grid("ui/item/input_back.png", 190, 203, 300, 60));

  auto hint = std::make_shared<Text>();
  hint->setType(Text::TEXT_LABEL_CENTER);
  hint->setSize(20);
  hint->setColor(0xFFFFFF);
  hint->setBColor(0x4D4545);
  hint->setText(HINT);
  // The width depends on the text, so the hint is centred after the text is set.
  hint->setX((WIDTH - hint->width()) / 2);
  hint->setY(60);
  addChild(hint);

  account_ = ui::LoginUI::field(40, 290, 50, MOST, false);
  account_->setX(195);
  account_->setY(123);
  password_ = ui::LoginUI::field(35, 290, 50, MOST, true);
  password_->setX(195);
  password_->setY(210);
  // A bound account's fields are filled from the user data and locked against typing; an empty
  // saved text leaves its field as it was made.
  if (bound) {
    account_->setInput(false);
    password_->setInput(false);
    if (!user->acct().empty()) account_->setText(user->acct());
    if (!user->pass().empty()) password_->setText(user->pass());
  }
  addChild(account_);
  addChild(password_);

  close_ = std::make_shared<Button>(picture("ui/button/close_1.png", 0, 0));
  close_->setX(WIDTH - 92);
  close_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                             Navigator::flow(Navigator::CMD_BACK);
                           }));
  addChild(close_);

  // For a bound account bind_ stays null, so callers of bindButton() must expect that.
  if (!bound) {
    bind_ = std::make_shared<Button>(picture("ui/{lang}button/bind_t.png", 0, 0));
    bind_->setX((WIDTH - 188) / 2);
    bind_->setY(300);
    bind_->addEventListener(platform::MouseEvent::CLICK,
                            guardedListener([this](platform::Event&) { bind(); }));
    addChild(bind_);
  }
}

// The order decides which message is shown: the account goes before the password, and emptiness
// before length. Two empty texts give just the message about the empty account, and a valid
// account with an empty password gives the one about the empty password.
std::string AlertBindItem::check(const std::string& acct, const std::string& pass) {
  using utils::AccountUtil;
  if (acct.empty()) return "用户名不为空";
  if (!AccountUtil::within(acct, LEAST, MOST)) return "用户名长度6到16之间";
  if (pass.empty()) return "密码不为空";
  if (!AccountUtil::within(pass, LEAST, MOST)) return "密码长度6到16之间";
  return "";
}

void AlertBindItem::bind() {
  // bind is public and may be called before init has made the fields.
  if (!account_ || !password_) return;
  std::string acct = account_->text();
  std::string pass = password_->text();
  if (std::string refusal = check(acct, pass); !refusal.empty()) {
    utils::AccountUtil::tell(refusal);
    return;
  }
  // Kept apart from the fields, whose text the player can still change before the reply comes.
  sentAcct_ = acct;
  sentPass_ = pass;
  Command::send(Command::REG_KEY, {{"acct", acct}, {"pwd", pass}});
}

void AlertBindItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd != Command::REG_KEY) return;
  auto reply = data.as<platform::JsonObject>();
  // A REG_KEY reply that is no JSON object is dropped: nothing is stored and the popup stays open.
  if (!reply) return;
  // A binding this popup never sent would put an empty account in the user file.
  if (sentAcct_.empty()) {
    Command::showError(utils::AccountUtil::LOGIN_FAILED);
    return;
  }
  auto user = data::UserData::getInstance();
  // Stored before the save below, so that the new name and password are part of what is saved.
  user->setPass(sentPass_);
  user->setAcct(sentAcct_);
  // A reply without a player id keeps the one the requests are signed with.
  data::Json fields = reply->json();
  // The id is filled in before parse reads the fields. A reply whose JSON is not an object is left
  // alone, since it cannot take a key.
  if (!data::Reply::get(fields, "pid", data::Reply::Rule::Present) && fields.is_object())
    fields["pid"] = user->pid();
  user->parse(fields);
  Common::save();
  // Listeners are told after the user data is complete and saved, and before the popup steps back.
  user->role()->fun()->notify();
  Navigator::flow(Navigator::CMD_BACK);
}

}  // namespace cc::vyx::velisse::item
