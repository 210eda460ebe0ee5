/*
 * Draws one friend's row and ties its reward box to the friend record. A click only sends the
 * request; the box disappears when the record is marked rewarded and notifies its observers, which
 * brings control to update.
 */
#include "cc/vyx/velisse/item/friends/FriendItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double NAME_SIZE = 30;
constexpr std::uint32_t NAME_COLOR = 0xFFEBC5;
constexpr double NAME_X = 20;
constexpr double BOX_X = FriendItem::WIDTH - 70;

}  // namespace

FriendItem::FriendItem(data::FriendDataPtr data) : friend_(std::move(data)) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

void FriendItem::init() {
  Item::init();
  setMouseEnabled(true);
  setMouseChildren(true);

  name_ = std::make_shared<Text>();
  name_->setType(Text::TEXT_LABEL);
  name_->setSize(NAME_SIZE);
  name_->setColor(NAME_COLOR);
  name_->setText(friend_ ? friend_->name() : "");
  name_->setX(NAME_X);
  name_->setY((HEIGHT - name_->height()) / 2);
  addChild(name_);

  box_ = std::make_shared<Button>(PictureUtil::image(BOX));
  box_->setX(BOX_X);
  box_->addEventListener(platform::MouseEvent::CLICK,
                         guardedListener([this](platform::Event&) { claim(); }));
  addChild(box_);

  // Registered after the name and box exist, because the notification that follows is what first
  // sets the box's visibility.
  if (friend_) {
    friend_->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
    friend_->notify();
  }
}

void FriendItem::claim() {
  // A friend already rewarded sends nothing. Until the record is marked, though, further clicks
  // send the request again.
  if (!friend_ || friend_->rewarded()) return;
  Command::send(Command::REWARD_FRIEND_BOX_KEY, {{"fid", platform::Value(friend_->id())}});
}

void FriendItem::update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) {
  if (!friend_) return;
  bool open = !friend_->rewarded();
  if (box_) box_->setVisible(open);
  setMouseEnabled(open);
  setMouseChildren(open);
}

void FriendItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  // The reference taken above serves two ends: it is the observer to unregister, and it keeps the
  // row alive through the base dispose.
  if (friend_) friend_->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(hold));
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
