/*
 * Wires a text input to a separately kept name. Listeners on the text call changed() and
 * focused(), which decide what is held, while hold() and drop() set the text and the held name
 * together from code. An empty held name means that the text on show is only a placeholder.
 */
#include "cc/vyx/velisse/item/naming/NameField.h"

#include "cc/vyx/velisse/Common.h"
#include "platform/display/FocusEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double SIZE = 36;
constexpr double WIDTH = 200;
constexpr double HEIGHT = 40;

}  // namespace

NameField::NameField() : text_(std::make_shared<Text>()) {
  text_->setType(Text::CENTER);
  text_->setSize(SIZE);
  text_->setColor(COLOR);
  text_->setWidth(WIDTH);
  text_->setHeight(HEIGHT);
  text_->setInput(true);
  text_->setMaxLength(MAX_CHARS);
  text_->setAllowedChars(std::string(ALLOWED));
  change_ = platform::makeListener([this](platform::Event&) { changed(); });
  focusIn_ = platform::makeListener([this](platform::Event&) { focused(); });
  focusOutListener_ = platform::makeListener([this](platform::Event&) {
    if (focusOut_) focusOut_();
  });
  text_->addEventListener(platform::Event::CHANGE, change_);
  text_->addEventListener(platform::FocusEvent::FOCUS_IN, focusIn_);
  text_->addEventListener(platform::FocusEvent::FOCUS_OUT, focusOutListener_);
}

// The listeners capture this, and the text is shared and may outlive the field, so they must come
// off here.
NameField::~NameField() {
  text_->removeEventListener(platform::Event::CHANGE, change_);
  text_->removeEventListener(platform::FocusEvent::FOCUS_IN, focusIn_);
  text_->removeEventListener(platform::FocusEvent::FOCUS_OUT, focusOutListener_);
}

void NameField::hold(const std::string& name) {
  held_ = name;
  text_->setText(name);
}

void NameField::drop(const std::string& shown, std::uint32_t color) {
  held_.clear();
  text_->setColor(color);
  text_->setText(shown);
}

void NameField::changed() {
  std::string filtered = Common::getFilter(text_->text());
  // Text that is too wide is replaced by the last name that fitted, so held_ never takes an
  // overlong one.
  if (Common::getStringbit(filtered) <= MAX_WIDTH) {
    held_ = filtered;
  } else {
    text_->setText(held_);
  }
}

void NameField::focused() {
  // A held name stays for further editing; only a placeholder is wiped.
  if (!held_.empty()) return;
  text_->setColor(TYPING_COLOR);
  text_->setText("");
}

}  // namespace cc::vyx::velisse::item
