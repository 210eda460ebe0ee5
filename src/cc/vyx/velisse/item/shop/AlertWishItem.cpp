/*
 * Presents the wish boxes and plays each wish as a queue of steps. A tap remembers the box and
 * asks the server; the reply books price and reward in the bag first, then builds one group with
 * the cost flight beside a longer reward queue. open_ and the queue together give the state: idle,
 * presenting, or open and waiting for a tap. run() steps the queue, its end arms the closing tap,
 * and closeBox() returns to idle. Separately, update() keeps the honour counter in line with the
 * role's bag.
 */
#include "cc/vyx/velisse/item/shop/AlertWishItem.h"

#include <algorithm>
#include <cmath>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/data/RewardData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/EquipExpItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "platform/tween/Tweener.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/GroupOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/TweenOper.h"
#include "vorn/utils/opers/WaitOper.h"
#include "vorn/utils/opers/effect/ZoomEffect.h"

namespace cc::vyx::velisse::item {

namespace {

using action::ChipSteps;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::Queue;
using vorn::utils::opers::TweenOper;
using vorn::utils::opers::effect::ZoomEffect;

// The centre of the nine-part frame picture: the area that starts 40 in from the left and top
// stretches with the size, while the corners keep theirs.
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
const platform::Rectangle PANEL_CENTRE{10, 10, 482, 39};
constexpr double LINE_WIDTH = 430;
constexpr double VIEW_BOTTOM = AlertWishItem::SLIDER_Y + WishItem::HEIGHT;
constexpr double DOTS_Y = VIEW_BOTTOM + 10;
constexpr double CLOSE_SIDE = 56;
constexpr double HONOR_X = 16;
constexpr double HONOR_Y = 12;
constexpr int ZOOM_MS = 200;
constexpr int MOVE_MS = 200;
constexpr int SETTLE_MS = 200;
// The point a reward cell zooms about, from its top left corner.
constexpr double CELL_PIVOT_X = 70;
// Together with CELL_X and REWARD_Y this puts the zoom centre of a cell at 207 + 70 = 277 across
// and 300 + 28 = 328 down.
constexpr double CELL_PIVOT_Y = 28;

platform::TweenVars vars(std::vector<std::pair<std::string, double>> properties) {
  platform::TweenVars out;
  out.properties = std::move(properties);
  return out;
}

// Can be null. costSteps() and rewardSteps() use it untested because readDatas() has already
// turned back without a role.
const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

// Small and transparent where rewards come up.
void placeSmall(const std::shared_ptr<Item>& view, double x) {
  view->setX(x);
  view->setY(AlertWishItem::REWARD_Y);
  view->setScaleX(AlertWishItem::SMALL);
  view->setScaleY(AlertWishItem::SMALL);
  view->setAlpha(0);
}

// Other kinds give an empty key, which chipSteps() takes as nothing to send. "tween_honor" is one
// of the keys that update() answers.
std::string keyOf(ChipSteps::Kind kind) {
  switch (kind) {
    case ChipSteps::Kind::CASH:
      return "tween_cash";
    case ChipSteps::Kind::GOLD:
      return "tween_gold";
    case ChipSteps::Kind::HONOR:
      return "tween_honor";
    default:
      return "";
  }
}

}  // namespace

AlertWishItem::AlertWishItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// With "1:2:100,2:3" the first entry makes box 1 at 100 of currency 2, and the second is skipped
// for want of a price. Fields after the third are ignored, and an empty cell gives no boxes.
std::vector<data::WishDataPtr> AlertWishItem::boxes() {
  std::vector<data::WishDataPtr> out;
  auto cell = Common::getConfigValue("sys_role", "1", "wish_cost");
  if (cell.empty()) return out;
  for (const auto& entry : data::Reply::split(cell, ',')) {
    auto fields = data::Reply::split(entry, ':');
    if (fields.size() < 3) continue;
    auto box = std::make_shared<data::WishData>();
    box->setId(data::Reply::textToInt(fields[0]));
    box->currency()->setType(data::Reply::textToInt(fields[1]));
    box->currency()->setValue(data::Reply::textToInt(fields[2]));
    out.push_back(box);
  }
  return out;
}

void AlertWishItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  auto frame = std::make_shared<Scale9Grid>(
      utils::AssetFile(Common::getPath("ui/item/item_back.png")), FRAME_CENTRE);
  frame->setWidth(WIDTH);
  frame->setHeight(HEIGHT);
  addChild(frame);
  auto panel = std::make_shared<Scale9Grid>(
      utils::AssetFile(Common::getPath("ui/item/item_box_26.png")), PANEL_CENTRE);
  panel->setX(SLIDER_X - 5);
  panel->setY(SLIDER_Y);
  panel->setWidth(WishItem::WIDTH + 10);
  panel->setHeight(WishItem::HEIGHT);
  addChild(panel);
  for (double y : {SLIDER_Y - 5, VIEW_BOTTOM + 1})
    addChild(PictureUtil::image("ui/item/item_line.png", false, (WIDTH - LINE_WIDTH) / 2, y));

  // Must come before buildBoxes(), which puts the boxes into this slider and tells it how many
  // pages there are.
  paged_ = PagedSlider(*this, WIDTH, {0, 0, WishItem::WIDTH, WishItem::HEIGHT}, SLIDER_X, SLIDER_Y,
                       DOTS_Y);
  paged_.slider()->addEventListener("complete",
                                    guardedListener([this](platform::Event&) { turned(); }));
  buildBoxes();

  rewards_ = std::make_shared<Item>();
  addChild(rewards_);

  honor_ = std::make_shared<IconItem2>();
  honor_->setIcon("ui/icon/c_5.png");
  honor_->setValue(honor());
  honor_->setX(HONOR_X);
  honor_->setY(HONOR_Y);
  addChild(honor_);

  close_ = std::make_shared<Button>(PictureUtil::image("ui/button/close_1.png"));
  close_->setX(WIDTH - CLOSE_SIDE - 4);
  close_->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this](platform::Event&) { tapClose(); }));
  addChild(close_);

  // Remembers whether the popup was really added as an observer, so that dispose() removes it only
  // then.
  if (const auto& r = role())
    observing_ = r->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
}

void AlertWishItem::buildBoxes() {
  const auto& slider = paged_.slider();
  int index = 0;
  for (const auto& wish : boxes()) {
    auto box = std::make_shared<WishItem>(wish, index);
    // Each box sits one box width further right, so page n starts at n times WishItem::WIDTH.
    box->setX(static_cast<double>(WishItem::WIDTH) * index);
    // Held weakly, as the box owns this listener and a strong reference would keep the box alive
    // in a cycle.
    std::weak_ptr<WishItem> weak = box;
    box->addEventListener(platform::MouseEvent::CLICK,
                          guardedListener([this, weak](platform::Event&) {
                            if (auto b = weak.lock()) tapBox(b);
                          }));
    slider->addChild(box);
    pages_.push_back(box);
    ++index;
  }
  paged_.setCount(index);
}

std::int32_t AlertWishItem::honor() const {
  const auto& r = role();
  return r && r->bag() ? r->bag()->currency()->honor()->value() : 0;
}

void AlertWishItem::tapBox(const WishItemPtr& box) {
  // An open box takes the tap only to close (the popup's own listener does that).
  if (!box || open_ || presenting()) return;
  // Set before the request goes out: readDatas() ignores a reply without a current box, and takes
  // the price and the animation from it.
  current_ = box;
  Command::send(Command::WISH_KEY, {{"bid", platform::Value(box->wish()->id())}});
}

void AlertWishItem::tapClose() {
  if (presenting()) return;
  Navigator::flow(Navigator::CMD_BACK);
}

// The test on open_ keeps a second reply from being booked while a box is still open. The price is
// booked before the reward, and both are in the bag before the first step is shown.
void AlertWishItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd != Command::WISH_KEY || disposeed() || !current_ || open_ || !role()) return;
  auto reply = data.toJson();
  open_ = true;
  // A reply that is no object counts as one without fields, so the reward stays empty and the box
  // opens with nothing coming up.
  reply_ = reply.is_object() ? reply : data::Json::object();
  std::vector<OperPtr> sides;
  // A null cost is left out of the group, which then holds the reward queue alone.
  if (auto cost = costSteps()) sides.push_back(std::move(cost));
  sides.push_back(rewardSteps(reply_));
  std::vector<OperPtr> steps;
  steps.push_back(std::make_shared<vorn::utils::opers::GroupOper>(std::move(sides)));
  auto queue = std::make_shared<Queue>(std::move(steps));
  setQueue(queue);
  queue->execute();
  pump(true);
}

// Takes the price out of the bag at once and returns the flight that shows it, or null if nothing
// flies. The bag is charged even when there are no chips to show.
OperPtr AlertWishItem::costSteps() {
  const auto& price = current_->wish()->currency();
  // A currency the game does not know, or no price, takes nothing and flies nothing.
  if (price->type() < 1 || price->type() > 5 || price->value() <= 0) return nullptr;
  auto need = std::make_shared<data::NeedData>();
  need->currencys()->getCurrency(price->type())->setValue(price->value());
  role()->bag()->delCurrency(*need->currencys());
  auto chips = Common::getNeed(need);
  if (!chips || chips->empty()) return nullptr;
  costs_ = ChipSteps::fly(*chips, ChipSteps::wishFlights());
  return costs_.group;
}

// Books the reward, then builds the queue that shows it: sound, box opening, a wait for its end,
// the props one by one, and last the currency chips.
OperPtr AlertWishItem::rewardSteps(const data::Json& reply) {
  auto reward = std::make_shared<data::RewardData>();
  const data::Json* given = data::Reply::find(reply, "reward");
  if (given && given->is_object()) reward->parse(*given);
  // An amount below 0 adds nothing.
  for (std::int32_t type = 1; type <= 5; ++type) {
    auto slot = reward->currencys()->getCurrency(type);
    if (slot && slot->value() < 0) slot->setValue(0);
  }
  const auto& bag = role()->bag();
  bag->addCurrency(*reward->currencys());
  bag->addPropList(*reward->props());

  ChipSteps::Steps steps;
  ChipSteps::sound(steps, Common::getPath("media/renwu.mp3", 5));
  // The steps hold the box weakly. If it goes away while the queue still runs, the wait below
  // reports true, so the queue cannot hang on it.
  std::weak_ptr<WishItem> box = current_;
  steps.push_back(std::make_shared<FunctionOper>([box] {
    if (auto b = box.lock()) b->play();
  }));
  steps.push_back(std::make_shared<vorn::utils::opers::WaitOper>(vorn::utils::Handler([box] {
                                                                   auto b = box.lock();
                                                                   return platform::Value(
                                                                       !b || b->getFinished());
                                                                 }),
                                                                 platform::Value(true)));
  int i = 0;
  for (const auto& prop : reward->props()->list()) {
    if (!prop) continue;
    std::shared_ptr<PropItem> cell;
    if (PictureUtil::isEquip(*prop))
      cell = std::make_shared<EquipExpItem>();
    else
      cell = std::make_shared<PropItem>();
    cell->setProp(prop);
    // The index counts the cells shown, not the list entries, so a null prop leaves no gap in the
    // timing.
    propSteps(steps, cell, i++);
  }
  steps.push_back(std::make_shared<FunctionOper>([box] {
    if (auto b = box.lock()) b->zoon();
  }));
  if (auto chips = Common::getReward(reward, 0, Common::CURRENCY_FLAG)) {
    // Chips count from 0 again, as their waits and end heights do not depend on how many props
    // came before.
    i = 0;
    for (const auto& chip : *chips)
      if (chip) chipSteps(steps, chip, i++);
  }
  return std::make_shared<Queue>(std::move(steps));
}

// Adds the steps for one cell: appear, zoom up to full size while fading in, pause, shrink to
// SMALL, settle, then move up to CELL_END_Y. The cell is placed now but joins the layer only when
// its step runs, so later cells stay out of sight until their turn.
void AlertWishItem::propSteps(ChipSteps::Steps& steps, const std::shared_ptr<Item>& cell, int i) {
  placeSmall(cell, CELL_X);
  auto layer = rewards_;
  steps.push_back(std::make_shared<FunctionOper>([layer, cell] { layer->addChild(cell); }));
  platform::Point pivot{CELL_X + CELL_PIVOT_X, REWARD_Y + CELL_PIVOT_Y};
  steps.push_back(std::make_shared<ZoomEffect>(cell, pivot, 1, ZOOM_MS, vars({{"alpha", 1}})));
  // Each later cell stays up 200 ms longer than the one before: 100, 300, then 500 ms.
  ChipSteps::wait(steps, 100 + 200 * i);
  steps.push_back(std::make_shared<ZoomEffect>(cell, pivot, SMALL, ZOOM_MS));
  ChipSteps::wait(steps, SETTLE_MS);
  steps.push_back(std::make_shared<TweenOper>(cell, MOVE_MS, vars({{"y", CELL_END_Y}})));
}

// Runs like propSteps(), but zooms without a given pivot and ends at a height of its own.
void AlertWishItem::chipSteps(ChipSteps::Steps& steps, const std::shared_ptr<Item>& chip, int i) {
  placeSmall(chip, CHIP_X);
  auto layer = rewards_;
  steps.push_back(std::make_shared<FunctionOper>([layer, chip] { layer->addChild(chip); }));
  steps.push_back(
      std::make_shared<ZoomEffect>(chip, std::nullopt, 1, ZOOM_MS, vars({{"alpha", 1}})));
  ChipSteps::wait(steps, 100 + 200 * i);
  steps.push_back(std::make_shared<ZoomEffect>(chip, std::nullopt, SMALL, ZOOM_MS));
  ChipSteps::wait(steps, SETTLE_MS);
  // Chips stack upwards above the cells, 40 apart: the first ends at y 160, the second at 120.
  steps.push_back(std::make_shared<TweenOper>(chip, MOVE_MS,
                                              vars({{"y", CELL_END_Y - CHIP_STEP_Y * (i + 1)}})));
  auto key = keyOf(ChipSteps::kindOf(chip->data()));
  // Sent as the chip's last step, so the key goes out after the chip has reached its place and not
  // when the reward is booked.
  if (!key.empty()) ChipSteps::send(steps, key);
}

void AlertWishItem::run(int interval) {
  const auto& queue = this->queue();
  if (!queue) return;
  // An ended queue is cleared on the next call, and the return keeps the dropped queue from being
  // stepped again.
  if (queue->step() == vorn::utils::opers::Oper::END) {
    endPresentation();
    return;
  }
  queue->run(interval);
}

void AlertWishItem::endPresentation() {
  if (const auto& queue = this->queue()) queue->dispose();
  setQueue(nullptr);
  pump(false);
  costs_ = {};
  // The closing tap is armed only now, so taps during the presentation cannot close the box. The
  // listener is kept in closeTap_ because closeBox() needs the same object to remove it.
  closeTap_ = guardedListener([this](platform::Event&) { closeBox(); });
  addEventListener(platform::MouseEvent::CLICK, closeTap_);
}

// Reached by a tap on the popup or by a page turn. The listener goes first, so one wish is closed
// once; then open_ is cleared, which lets tapBox() ask again, and the layer is emptied for the
// next reward.
void AlertWishItem::closeBox() {
  if (closeTap_) {
    removeEventListener(platform::MouseEvent::CLICK, closeTap_);
    closeTap_ = nullptr;
  }
  open_ = false;
  if (rewards_) rewards_->removeChildren();
  if (current_) current_->zoon();
}

void AlertWishItem::turned() {
  // While the box opens it stays as it is; afterwards a page turn closes it.
  if (open_ && !presenting()) closeBox();
}

// Answers only the current role. An empty key or "honor" sets the counter at once, while the two
// tween keys let it count to the bag's value.
void AlertWishItem::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                           const platform::Value& key) {
  const auto& r = role();
  if (!r || observable != r || !honor_) return;
  std::string k = key.isNull() ? "" : key.toString();
  if (k.empty() || k == "honor") {
    // A count still running would overwrite the value set on the next line, so it is stopped
    // first.
    platform::Tweener::killTweensOf(honor_);
    honor_->setValue(honor());
  } else if (k == "tween" || k == "tween_honor") {
    platform::Tweener::killTweensOf(honor_);
    platform::Tweener::to(honor_, 0.5, vars({{"value", honor()}}));
  }
}

// Ends the outside ties before the base dispose: the role must no longer notify this popup, and no
// tween may go on writing to the counter. Clearing observing_ makes a repeated call skip the
// removal.
void AlertWishItem::dispose() {
  if (observing_) {
    if (const auto& r = role()) r->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
    observing_ = false;
  }
  if (honor_) platform::Tweener::killTweensOf(honor_);
  // Chips still flying leave the popup layer, and the counters still count to the bag.
  if (presenting()) costs_.cut();
  costs_ = {};
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
