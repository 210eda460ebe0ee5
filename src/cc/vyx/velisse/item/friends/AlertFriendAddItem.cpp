/*
 * Builds the popup that takes a friend's code and sends it. The field's focus, change and
 * focus-out events keep held_ in step with the typing, and a click on Add judges held_ alone, so
 * the prompt text in the field can never be mistaken for a code. An empty or short code ends in a
 * tip; a whole one goes out as a command, and the reply to that command steps the navigator back.
 */
#include "cc/vyx/velisse/item/friends/AlertFriendAddItem.h"

#include <cctype>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/friends/AlertFriendItem.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/MouseEvent.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TIP_SIZE = 24;
constexpr std::uint32_t TIP_COLOR = 0xFFFFFF;
constexpr std::uint32_t OUTLINE = 0x4D4545;
constexpr double FIELD_SIZE = 36;
constexpr double FIELD_WIDTH = 200;
constexpr double FIELD_HEIGHT = 40;
constexpr double FIELD_Y = 220;
constexpr double ADD_Y = 320;

std::string uiText(const char* id) {
  return Common::getConfigValue("ui", id, "value");
}

TextPtr tipLine(const char* id, double y) {
  auto line = std::make_shared<Text>();
  line->setType(Text::TEXT_LABEL_CENTER);
  line->setSize(TIP_SIZE);
  line->setColor(TIP_COLOR);
  line->setBColor(OUTLINE);
  line->setText(uiText(id));
  line->setX((AlertFriendAddItem::WIDTH - line->width()) / 2);
  line->setY(y);
  return line;
}

void tell(const char* id) {
  Navigator::pop(AlertTip::show(uiText(id), uiText("TIP"), 2), true, vorn::ui::AlignMode::CENTER);
}

}  // namespace

AlertFriendAddItem::AlertFriendAddItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

void AlertFriendAddItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  addChild(PictureUtil::image("ui/{lang}item/item_back_16.png"));
  addChild(tipLine("FRIEND_TIP1", 90));
  addChild(tipLine("FRIEND_TIP2", 130));

  field_ = std::make_shared<Text>();
  field_->setType(Text::CENTER);
  field_->setSize(FIELD_SIZE);
  field_->setColor(PROMPT_COLOR);
  field_->setWidth(FIELD_WIDTH);
  field_->setHeight(FIELD_HEIGHT);
  field_->setInput(true);
  field_->setMaxLength(CODE_LENGTH);
  field_->setAllowedChars(std::string(CODE_CHARS));
  field_->setText(uiText("FRIEND_CODE_TIP1"));
  // The field has a fixed width, so its place does not depend on the text in it: (550 - 200) / 2 =
  // 175.
  field_->setX((WIDTH - FIELD_WIDTH) / 2);
  field_->setY(FIELD_Y);
  field_->addEventListener(platform::FocusEvent::FOCUS_IN,
                           guardedListener([this](platform::Event&) { focused(); }));
  field_->addEventListener(platform::Event::CHANGE,
                           guardedListener([this](platform::Event&) { changed(); }));
  field_->addEventListener(platform::FocusEvent::FOCUS_OUT,
                           guardedListener([this](platform::Event&) { left(); }));
  addChild(field_);

  close_ = AlertFriendItem::closeButton(WIDTH);
  addChild(close_);
  add_ = std::make_shared<Button>(PictureUtil::image("ui/{lang}button/friend_add_t.png"));
  add_->setX((WIDTH - 188) / 2);
  add_->setY(ADD_Y);
  add_->addEventListener(platform::MouseEvent::CLICK,
                         guardedListener([this](platform::Event&) { add(); }));
  addChild(add_);
}

// Entering the field starts over: the code held from an earlier visit is dropped together with the
// prompt, so coming back to correct one character means typing the whole code again.
void AlertFriendAddItem::focused() {
  held_.clear();
  field_->setColor(TYPING_COLOR);
  field_->setText("");
}

void AlertFriendAddItem::changed() {
  held_ = field_->text();
}

void AlertFriendAddItem::left() {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values
  // other than EOF. If nothing was typed, held_ is empty and the field is left blank, without the
  // prompt.
  for (char& c : held_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  field_->setText(held_);
}

// size() counts bytes, which equals characters here because CODE_CHARS admits only one-byte
// letters and digits. "AB12" (4 of 6) gets the short-code tip, while "AB12CD" is sent.
void AlertFriendAddItem::add() {
  if (held_.empty()) {
    tell("FRIEND_CODE_TIP2");
  } else if (held_.size() < static_cast<std::size_t>(CODE_LENGTH)) {
    tell("FRIEND_CODE_TIP3");
  } else {
    Command::send(Command::ADD_FRIEND_KEY, {{"code", platform::Value(held_)}});
  }
}

void AlertFriendAddItem::readDatas(int cmd, const platform::Value&) {
  if (cmd == Command::ADD_FRIEND_KEY) Navigator::flow(Navigator::CMD_BACK);
}

}  // namespace cc::vyx::velisse::item
