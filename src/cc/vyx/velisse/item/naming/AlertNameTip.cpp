/*
 * Builds a naming dialog from a JSON bundle and sends the name it holds. show packs the title, the
 * text and the inner data into that bundle; init reads the texts from it and target the inner
 * values. The held name starts as the preset or as a random one, and refresh replaces it from a
 * batch kept in the dialog. confirm sends the held name and closes at once, so a failure is
 * reported through a separate function and not through the dialog.
 */
#include "cc/vyx/velisse/item/naming/AlertNameTip.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TITLE_SIZE = 24;
constexpr double TITLE_TOP = 30;
constexpr double BODY_SIZE = 30;
constexpr double BODY_X = 75;
constexpr double BODY_Y = 70;
constexpr double BODY_WIDTH = 350;
constexpr double BODY_HEIGHT = 75;
constexpr double NAME_Y = 140;
constexpr double REFRESH_X = 380;
constexpr double ENTER_Y = 195;
// Light, as every dialog's texts on the dark frame.
constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

std::shared_ptr<Image> picture(const char* path) {
  return std::make_shared<Image>(utils::AssetFile(Common::getPath(path)));
}

// Centred across the dialog by its own width, once it is known.
void centreAcross(const std::shared_ptr<Image>& image) {
  PictureUtil::whenShown(image, [weak = std::weak_ptr<Image>(image)] {
    // A picture 300 wide lands at (500 - 300) / 2 = 100.
    if (auto i = weak.lock()) i->setX((AlertNameTip::WIDTH - i->width()) / 2);
  });
}

}  // namespace

std::shared_ptr<AlertNameTip> AlertNameTip::show(const std::string& text,
                                                 const platform::Value& data,
                                                 const std::string& title, int state,
                                                 const platform::Listener& closeHandler) {
  auto box = std::make_shared<AlertNameTip>(state);
  // Stays an empty object when data carries no JsonObject; target() then returns "" for its keys.
  nlohmann::json inner = nlohmann::json::object();
  if (auto json = std::dynamic_pointer_cast<platform::JsonObject>(data.toObject())) {
    inner = json->json();
  }
  // Set before the dialog is handed out, because init reads the title and the text just once.
  box->setData(std::make_shared<platform::JsonObject>(
      nlohmann::json{{"title", title}, {"text", text}, {"data", inner}}));
  if (closeHandler) box->addEventListener(vorn::events::CloseEvent::CLOSE, closeHandler);
  return box;
}

// Looks in the nested "data" object, not among the title and text beside it.
std::string AlertNameTip::target(std::string_view key) const {
  auto json = std::dynamic_pointer_cast<platform::JsonObject>(data().toObject());
  if (!json) return "";
  const auto* inner = data::Reply::find(json->json(), "data");
  const auto* value = inner ? data::Reply::find(*inner, key) : nullptr;
  return value ? data::Reply::toText(*value) : "";
}

void AlertNameTip::init() {
  AlertWinItem::init();
  auto box = picture("ui/item/item_box_1.png");
  centreAcross(box);
  box->setY(NAME_Y - 5);
  // Added before the field, so it lies beneath the name.
  addChild(box);

  title_ = std::make_shared<Text>();
  title_->setType(Text::TEXT_LABEL_CENTER);
  title_->setSize(TITLE_SIZE);
  title_->setColor(TEXT_COLOR);
  title_->setText(AlertTip::textOf(data(), "title"));
  // The size and the text are set first, since the width used for centring depends on them.
  title_->setX((WIDTH - title_->width()) / 2);
  title_->setY(TITLE_TOP);
  addChild(title_);

  body_ = std::make_shared<Text>();
  body_->setType(Text::TEXT_AREA);
  body_->setSize(BODY_SIZE);
  body_->setColor(TEXT_COLOR);
  body_->setWidth(BODY_WIDTH);
  body_->setHeight(BODY_HEIGHT);
  body_->setText(AlertTip::textOf(data(), "text"));
  body_->setX(BODY_X);
  body_->setY(BODY_Y);
  addChild(body_);

  const auto& field = name_.text();
  field->setX((WIDTH - field->width()) / 2);
  field->setY(NAME_Y);
  addChild(field);
  // An empty field after typing nothing gets the held name back.
  name_.onFocusOut([this] {
    if (name_.text()->text().empty()) name_.text()->setText(name_.held());
  });

  refresh_ = std::make_shared<Button>(picture("ui/item/refresh.png"));
  refresh_->setX(REFRESH_X);
  refresh_->setY(NAME_Y);
  refresh_->addEventListener(platform::MouseEvent::MOUSE_UP,
                             guardedListener([this](platform::Event&) { refresh(); }));
  addChild(refresh_);

  auto sign = picture("ui/button/o.png");
  enter_ = std::make_shared<Button>(sign);
  std::weak_ptr<Button> weakEnter = enter_;
  // Weak references let the dialog go while its picture is still awaited. A sign 100 wide puts the
  // button at (500 - 100) / 2 = 200.
  PictureUtil::whenShown(sign, [weakEnter, weakSign = std::weak_ptr<Image>(sign)] {
    auto e = weakEnter.lock();
    auto s = weakSign.lock();
    if (e && s) e->setX((WIDTH - s->width()) / 2);
  });
  enter_->setY(ENTER_Y);
  enter_->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this](platform::Event&) { confirm(); }));
  addChild(enter_);

  // A preset name takes the place of the first random one. The batch then stays empty until the
  // refresh button asks for it.
  if (preset_.empty())
    refresh();
  else
    name_.hold(preset_);
}

void AlertNameTip::refresh() {
  // A "fun" of "1" asks for names of kind 1; another value, or none, asks for kind 0. A new batch
  // is drawn only when the last is used up.
  if (batch_.empty()) batch_ = Common::getRandomNames(target("fun") == "1" ? 1 : 0, BATCH);
  // With no names to be had, the held name stays as it is.
  if (batch_.empty()) return;
  // Copied out first, because erasing the front entry would invalidate a reference to it.
  std::string next = batch_.front();
  batch_.erase(batch_.begin());
  // An empty entry is used up without replacing the held name.
  if (!next.empty()) name_.hold(next);
}

void AlertNameTip::confirm() {
  // The dialog stays open under the tip, so the player can still enter a name.
  if (name_.held().empty()) {
    Navigator::pop(AlertTip::show(EMPTY_NAME, "", 2), true, vorn::ui::AlignMode::CENTER);
    return;
  }
  // A copy, because the failure function can run after the dialog and its name_ are gone.
  std::string sent = name_.held();
  Command::Failure failure;
  // Captures copies of the function and the name instead of this, so it does not need the dialog.
  // Without failed_ the request goes out with an empty failure function.
  if (failed_) failure = [failed = failed_, sent] { failed(sent); };
  Command::send(Command::INIT_NAME_KEY, {{"gfId", target("gfId")}, {"name", sent}}, "POST", true,
                std::move(failure));
  // A close listener gets CANCEL even though the name was sent, so it cannot take this detail as a
  // sign that naming was given up.
  setDetail(vorn::events::CloseEvent::CANCEL);
  remove();
}

}  // namespace cc::vyx::velisse::item
