/*
 * Draws one friend request as a line of text and marks the request seen by doing so. The build
 * creates the line, registers as observer and notifies once, and update does all the drawing from
 * there.
 */
#include "cc/vyx/velisse/item/friends/FriendMsgItem.h"

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double SIZE = 24;
constexpr std::uint32_t OUTLINE = 0x4D4545;
constexpr double X = 20;

// Puts the name in place of the first "{s}", which is 3 characters long. A configured text without
// it is returned unchanged, and so without the name.
std::string lineOf(const std::string& name) {
  std::string text = Common::getConfigValue("ui", "FRIEND_MSG", "value");
  if (auto at = text.find("{s}"); at != std::string::npos) text.replace(at, 3, name);
  return text;
}

}  // namespace

FriendMsgItem::FriendMsgItem(data::FriendMsgDataPtr data) : message_(std::move(data)) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

void FriendMsgItem::init() {
  Item::init();
  line_ = std::make_shared<Text>();
  line_->setType(Text::TEXT_LABEL);
  line_->setSize(SIZE);
  line_->setBColor(OUTLINE);
  line_->setX(X);
  addChild(line_);
  if (message_) {
    message_->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
    message_->notify();
  }
}

void FriendMsgItem::update(const std::shared_ptr<vorn::utils::Observable>&,
                           const platform::Value&) {
  if (!message_ || !line_) return;
  // The colour tells whether the request was new before this drawing marks it seen.
  line_->setColor(message_->newed() ? NEW_COLOR : SEEN_COLOR);
  // Any later notification therefore finds the request seen and repaints the line in SEEN_COLOR.
  message_->setNewed(false);
  line_->setText(lineOf(message_->name()));
  line_->setY((HEIGHT - line_->height()) / 2);
}

void FriendMsgItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  if (message_) message_->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(hold));
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
