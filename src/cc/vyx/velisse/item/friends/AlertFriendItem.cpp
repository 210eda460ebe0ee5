/*
 * Shows the friend list popup and keeps it in step with two replies. The build ends by asking for
 * the list; the list reply is parsed into the role's shared friends data, from which the rows,
 * page dots, count and request marker are then drawn. A claimed box changes only its friend
 * record, and the record's notification lets the row redraw itself. The static button helpers
 * serve the other friend popups too.
 */
#include "cc/vyx/velisse/item/friends/AlertFriendItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/AwordsAction.h"
#include "cc/vyx/velisse/data/FriendsData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/display/MouseEvent.h"
#include "platform/tween/Tweener.h"

namespace cc::vyx::velisse::item {

namespace {

// Centres the page in the popup: (550 - 440) / 2 = 55.
constexpr double SLIDER_X = (AlertFriendItem::WIDTH - AlertFriendItem::PAGE) / 2.0;
constexpr double SLIDER_Y = 150;
// Follows the page's height, so the dots stay 20 below it: 150 + 310 + 20 = 480.
constexpr double DOTS_Y = SLIDER_Y + AlertFriendItem::PAGE_HEIGHT + 20;
constexpr double COUNT_Y = 90;
constexpr double CODE_Y = 530;
constexpr double BUTTONS_Y = 620;
constexpr double ADD_X = 70;
constexpr double REQUESTS_X = 300;
constexpr double MARKER_X = REQUESTS_X + 170;
constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
constexpr std::uint32_t OUTLINE = 0x4D4545;

// The role is dereferenced unchecked, so it must exist before this popup is built or gets a reply.
const std::shared_ptr<data::FriendsData>& friends() {
  return data::UserData::getInstance()->role()->friends();
}

}  // namespace

AlertFriendItem::AlertFriendItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// The listener captures only the screen id by value, not a popup, which lets this stay static and
// be used by any popup.
ButtonPtr AlertFriendItem::flowButton(const std::string& path, double x, double y, int screen) {
  auto b = std::make_shared<Button>(PictureUtil::image(path));
  b->setX(x);
  b->setY(y);
  b->addEventListener(
      platform::MouseEvent::CLICK,
      platform::makeListener([screen](platform::Event&) { Navigator::flow(screen); }));
  return b;
}

ButtonPtr AlertFriendItem::closeButton(double popupWidth) {
  return flowButton("ui/button/close_1.png", popupWidth - 92, 0, Navigator::CMD_BACK);
}

// 10 friends fill 10 / 5 = 2 pages; 11 leave a remainder of 1 and need 3. Zero or a negative count
// gives no page.
int AlertFriendItem::pagesFor(int n) {
  if (n <= 0) return 0;
  return n / PER_PAGE + (n % PER_PAGE != 0 ? 1 : 0);
}

void AlertFriendItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  addChild(PictureUtil::image("ui/{lang}item/item_back_15.png"));

  paged_ = PagedSlider(*this, WIDTH, {0, 0, PAGE, PAGE_HEIGHT}, SLIDER_X, SLIDER_Y, DOTS_Y);

  count_ = std::make_shared<Text>();
  count_->setType(Text::TEXT_LABEL_CENTER);
  count_->setSize(36);
  count_->setColor(TEXT_COLOR);
  count_->setBColor(OUTLINE);
  count_->setText("0/" + std::to_string(MAX_FRIENDS));
  count_->setX((WIDTH - count_->width()) / 2);
  count_->setY(COUNT_Y);
  addChild(count_);

  code_ = std::make_shared<Text>();
  code_->setType(Text::TEXT_LABEL_CENTER);
  code_->setSize(24);
  code_->setColor(TEXT_COLOR);
  code_->setText(Common::getConfigValue("ui", "FRIEND_CODE", "value") +
                 data::UserData::getInstance()->role()->code());
  code_->setX((WIDTH - code_->width()) / 2);
  code_->setY(CODE_Y);
  addChild(code_);

  close_ = closeButton(WIDTH);
  addChild(close_);
  add_ = flowButton("ui/{lang}button/friend_add_t.png", ADD_X, BUTTONS_Y,
                    Navigator::GAME_INFO_FRIEND_ADD);
  addChild(add_);
  requests_ = flowButton("ui/{lang}button/friend_request_t.png", REQUESTS_X, BUTTONS_Y,
                         Navigator::GAME_INFO_FRIEND_MSG);
  addChild(requests_);
  marker_ = PictureUtil::image("ui/item/new_info.png", false, MARKER_X, MARKER_Y);
  addChild(marker_);

  // Asked for last, when the slider, count text and marker that the reply fills are all in place.
  send();
}

void AlertFriendItem::send() {
  Command::send(Command::FRIEND_LIST_KEY);
}

void AlertFriendItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd == Command::FRIEND_LIST_KEY) {
    // Parsing must come first, since showList reads the friends data and not the reply.
    friends()->parse(data.toJson());
    showList();
  } else if (cmd == Command::REWARD_FRIEND_BOX_KEY) {
    claimed(data);
  }
}

// Rebuilds all rows from the friends data instead of updating them, so a repeated list reply
// leaves no duplicates. Without a slider, as before the build, nothing is drawn.
void AlertFriendItem::showList() {
  const auto& slider = paged_.slider();
  if (!slider) return;
  slider->removeChildren();
  rows_.clear();
  const auto& list = friends()->list();
  // Counts only the records that exist, so a null one leaves no gap on the page and is not part of
  // the shown total.
  int n = 0;
  for (const auto& record : list) {
    if (!record) continue;
    auto row = std::make_shared<FriendItem>(record);
    // The integer division picks the page and the remainder the line on it: n = 7 gives x = 1 *
    // 440 = 440 and y = 2 * 63 = 126.
    row->setX(static_cast<double>(n / PER_PAGE) * PAGE);
    row->setY(static_cast<double>(n % PER_PAGE) * ROW_STEP);
    slider->addChild(row);
    rows_.push_back(row);
    ++n;
  }
  paged_.setCount(pagesFor(n));
  count_->setText(std::to_string(n) + "/" + std::to_string(MAX_FRIENDS));
  // The text's width changes with its digits, so it is centred again after each change.
  count_->setX((WIDTH - count_->width()) / 2);

  bool anyNew = false;
  for (const auto& request : friends()->msgList())
    if (request && request->newed()) anyNew = true;
  bounce(anyNew);
}

void AlertFriendItem::bounce(bool on) {
  if (!marker_) return;
  // Each list decides anew: a bounce under way restarts from the rest position.
  platform::Tweener::killTweensOf(marker_);
  marker_->setY(MARKER_Y);
  if (!on) return;
  platform::TweenVars vars;
  vars.properties = {{"y", MARKER_BOUNCE_Y}};
  // Repeating with yoyo swings the marker between 600 and 625 until its tween is killed, which
  // bounce and dispose both do.
  vars.repeat = -1;
  vars.yoyo = true;
  platform::Tweener::to(marker_, 1, std::move(vars));
}

// Marks the claimed friend and lets its row hide the box. The search runs from the end of the list
// and stops at the first unrewarded record with the reply's id, so at most one record changes per
// reply. Without a readable id the loop never runs, but the reply is still passed on to the action
// below.
void AlertFriendItem::claimed(const platform::Value& data) {
  auto reply = data.toJson();
  std::int32_t id = 0;
  bool hasId = data::Reply::read(reply, "id", id, data::Reply::Rule::Present);
  const auto& list = friends()->list();
  for (auto it = list.rbegin(); hasId && it != list.rend(); ++it) {
    const auto& record = *it;
    if (!record || record->rewarded() || record->id() != id) continue;
    record->setRewarded(true);
    // setRewarded comes first because the notified row reads rewarded() to decide whether its box
    // is shown.
    record->notify();
    break;
  }
  std::make_shared<action::AwordsAction>()->readDatas(Command::REWARD_FRIEND_BOX_KEY, data);
}

void AlertFriendItem::dispose() {
  if (disposeed()) return;
  // Keeps this object alive until the function ends, even if the base dispose drops the last other
  // reference to it.
  auto hold = self();
  // Only the marker's: other views and actions may be tweening at this moment.
  if (marker_) platform::Tweener::killTweensOf(marker_);
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
