/*
 * Keeps three counters in step with the role record and adds energy on the client as time passes.
 * init builds the bar, registers it as an observer and has the role notify, which fills the
 * counters through update. The notification's key decides whether a counter jumps or slides to its
 * value. Energy keys also lead to countdownRules, which runs or stops the pool's timer. When the
 * countdown completes, regenerate adds a point and notifies the role, which brings control back to
 * update.
 */
#include "cc/vyx/velisse/item/main/TopItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/main/AlertApTip.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/tween/Tweener.h"
#include "vorn/display/IApp.h"
#include "vorn/display/Sprite.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::item {

namespace {

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

// Null when the role or its energy record is missing.
data::ApDataPtr normalPool() {
  const auto& r = role();
  return r && r->ap() ? r->ap()->getAp(data::ApData::NORMAL_AP) : nullptr;
}

// A configured 300 gives 300000 ms; zero or a negative number gives 0.
std::int32_t regenerationMs() {
  auto seconds = data::Reply::textToInt(Common::getConfigValue("sys_role", "1", "normal_ap_time"));
  return seconds > 0 ? seconds * 1000 : 0;
}

// A missing role, bag or currency slot reads as 0, so the counters can be filled before the data
// is there. update uses type 1 for cash and type 2 for gold.
std::int32_t money(std::int32_t type) {
  const auto& r = role();
  if (!r || !r->bag()) return 0;
  auto slot = r->bag()->currency()->getCurrency(type);
  return slot ? slot->value() : 0;
}

}  // namespace

void TopItem::init() {
  Item::init();
  // The bar's taps land on its tap areas, so its children take them too (an item starts with
  // both switches off).
  setMouseEnabled(true);
  setMouseChildren(true);
  auto app = vorn::system::System::app();
  int w = app ? static_cast<int>(app->width()) : 0;

  auto back =
      std::make_shared<Scale9Grid>(Scale9Grid::Source(PictureUtil::asset("ui/item/top_back.png")),
                                   platform::Rectangle{30, 30, 580, 26});
  back->setWidth(w);
  back->setHeight(HEIGHT);
  addChild(back);

  // Spreads the width beyond 450 over four gaps, one before each counter and one after the last. A
  // stage 640 wide gives g = 190 / 4 = 47, so the first counter starts at 47 and the second at 94
  // + WIDTH.
  int g = (w - 450) / 4;
  cash_ = std::make_shared<CashItem>();
  gold_ = std::make_shared<GoldItem>();
  ap_ = std::make_shared<ApItem>();
  int i = 0;
  for (const std::shared_ptr<CounterItem>& counter :
       {std::static_pointer_cast<CounterItem>(cash_), std::static_pointer_cast<CounterItem>(gold_),
        std::static_pointer_cast<CounterItem>(ap_)}) {
    counter->setX(g + i * (CounterItem::WIDTH + g));
    counter->setY(20);
    addChild(counter);
    counter->setValue(0);
    ++i;
  }

  countdown_ = std::make_shared<TimeItem1>();
  countdown_->setX(w - 100);
  countdown_->setY(10);
  countdown_->setVisible(false);
  countdown_->addEventListener("time_complete",
                               guardedListener([this](platform::Event&) { regenerate(); }));
  addChild(countdown_);

  // The tap areas are added after the counters and so lie over them, at the same positions.
  cashArea_ = tapArea(cash_->x(), cash_->y(), [] { Navigator::flow(Navigator::GAME_BUY); });
  apArea_ = tapArea(ap_->x(), ap_->y(), [this] { offerEnergy(); });

  if (const auto& r = role()) {
    // Registering comes first, or the bar would miss the notification that fills its counters.
    // dispose reads observing_ to know whether there is a registration to take back.
    observing_ = r->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
    r->notifyObservers();
  }
}

platform::DisplayObjectPtr TopItem::tapArea(double x, double y, std::function<void()> onTap) {
  auto area = std::make_shared<vorn::display::Sprite>();
  // A fully transparent bitmap of a counter's size gives the empty sprite an extent to be hit on.
  area->addChild(std::make_shared<platform::Bitmap>(
      std::make_shared<platform::BitmapData>(CounterItem::WIDTH, CounterItem::HEIGHT, true, 0)));
  area->setMouseEnabled(true);
  area->setX(x);
  area->setY(y);
  area->addEventListener(
      platform::MouseEvent::CLICK,
      guardedListener([onTap = std::move(onTap)](platform::Event&) { onTap(); }));
  addChild(area);
  return area;
}

void TopItem::update(const std::shared_ptr<vorn::utils::Observable>& obs,
                     const platform::Value& key) {
  const auto& r = role();
  if (!r || obs != r || !cash_) return;
  // An empty key sets all three counters and "tween" slides all three. "gold" or "tween_gold"
  // touches the gold counter alone, and likewise for the others.
  std::string k = key.isNull() ? "" : key.toString();
  if (k.empty() || k == "cash") cash_->setValue(money(1));
  if (k == "tween" || k == "tween_cash") count(cash_, money(1));
  if (k.empty() || k == "gold") gold_->setValue(money(2));
  if (k == "tween" || k == "tween_gold") count(gold_, money(2));
  auto pool = normalPool();
  if (k.empty() || k == "ap") {
    ap_->setValue(pool ? pool->value() : 0);
    countdownRules();
  }
  if (k == "tween" || k == "tween_ap") {
    countdownRules();
    count(ap_, pool ? pool->value() : 0);
  }
}

void TopItem::count(const std::shared_ptr<CounterItem>& counter, std::int32_t target) {
  // A slide still under way is ended first, or two tweens would write the same value.
  platform::Tweener::killTweensOf(counter);
  platform::TweenVars vars;
  vars.properties = {{"value", target}};
  platform::Tweener::to(counter, 0.5, std::move(vars));
}

void TopItem::countdownRules() {
  auto pool = normalPool();
  if (!pool || !countdown_) return;
  if (pool->value() < pool->max()) {
    // A wait already running is left alone, so repeated notifications do not prolong it; a spent
    // one starts again at the full interval.
    if (pool->time()->time() <= 0) pool->time()->setTime(regenerationMs());
    showCountdown();
  } else {
    hideCountdown();
  }
}

// Uses the pool unchecked, as hideCountdown does: countdownRules has tested it before calling
// either.
void TopItem::showCountdown() {
  auto pool = normalPool();
  countdown_->setTimer(pool->time());
  pool->time()->notifyObservers();
  // With isShowCD_ false the countdown still gets its timer and stays hidden, so regeneration does
  // not depend on its being visible.
  if (isShowCD_) countdown_->setVisible(true);
}

void TopItem::hideCountdown() {
  auto pool = normalPool();
  // Zero marks the wait as spent, so the next drop below the maximum begins a full interval.
  pool->time()->setTime(0);
  pool->time()->notifyObservers();
  if (isShowCD_) countdown_->setVisible(false);
}

void TopItem::regenerate() {
  auto pool = normalPool();
  // The pool may have been filled by other means while the countdown ran.
  if (!pool || pool->value() >= pool->max()) return;
  pool->setValue(pool->value() + 1);
  // Set before the notification, whose "ap" key leads to countdownRules. At 4 of 5 points the
  // fifth is added, and countdownRules then zeroes this time and hides the countdown.
  pool->time()->setTime(regenerationMs());
  role()->notifyObservers(platform::Value("ap"));
}

void TopItem::offerEnergy() {
  // The server decides whether the player may buy; a refusal comes back as an error row.
  auto onClose = guardedListener([](platform::Event& event) {
    auto* close = dynamic_cast<vorn::events::CloseEvent*>(&event);
    // Closing with a detail other than 1 sends nothing.
    if (close && close->detail == 1)
      Command::send(Command::BUY_AP_KEY, {{"type", platform::Value(1)}});
  });
  auto tip = AlertApTip::show(Common::getConfigValue("ui", "BUY_APP", "value"),
                              Common::getConfigValue("ui", "TIP", "value"), 3, onClose);
  Navigator::pop(tip, true, "center");
}

void TopItem::dispose() {
  if (observing_) {
    if (const auto& r = role()) r->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
    observing_ = false;
  }
  // A slide left running would go on changing its counter after the bar is disposed.
  if (cash_) platform::Tweener::killTweensOf(cash_);
  if (gold_) platform::Tweener::killTweensOf(gold_);
  if (ap_) platform::Tweener::killTweensOf(ap_);
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
