/*
 * Builds the step lists that move price and reward chips over the popup layer and tell the
 * counters when to update. Small builders append to a caller's list in playing order, and larger
 * ones combine them for one chip or give each chip its own queue inside a group. Nothing moves
 * until the caller runs the result, though some builders place their chips, still transparent,
 * straight away. A counter is told through the role's observers, after its chip has been removed.
 */
#include "cc/vyx/velisse/action/ChipSteps.h"

#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/ApData.h"
#include "cc/vyx/velisse/data/CurrencyData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "platform/display/DisplayObjectContainer.h"
#include "vorn/display/IApp.h"
#include "vorn/system/System.h"
#include "vorn/ui/containers/View.h"
#include "vorn/utils/getNumberToString.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/GroupOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/SoundOper.h"
#include "vorn/utils/opers/TweenOper.h"
#include "vorn/utils/opers/effect/ZoomEffect.h"

namespace cc::vyx::velisse::action {

namespace {

using vorn::utils::opers::TweenOper;

// Rounds down for negative values too: -5 gives -3, where integer division would give -2. A stage
// narrower than 640 leads to such values.
int floorHalf(int value) {
  return static_cast<int>(std::floor(value / 2.0));
}

platform::TweenVars vars(std::vector<std::pair<std::string, double>> properties) {
  platform::TweenVars out;
  out.properties = std::move(properties);
  return out;
}

// One sequence per chip, all side by side: chip i waits 100 + 200 i ms, then takes the steps
// `land` gives it.
template <class Chips, class Land>
vorn::utils::opers::OperPtr sideBySide(const Chips& chips, Land land) {
  std::vector<vorn::utils::opers::OperPtr> lanes;
  for (std::size_t i = 0; i < chips.size(); ++i) {
    const auto& chip = chips[i];
    if (!chip) continue;
    ChipSteps::Steps steps;
    // The delay follows the position in the input, so with a null second chip the first and third
    // still wait 100 and 500 ms.
    ChipSteps::wait(steps, 100 + 200 * static_cast<int>(i));
    land(steps, chip);
    lanes.push_back(std::make_shared<vorn::utils::opers::Queue>(std::move(steps)));
  }
  // Callers get null when there is no chip to show and must check for it.
  if (lanes.empty()) return nullptr;
  return std::make_shared<vorn::utils::opers::GroupOper>(std::move(lanes));
}

}  // namespace

// Without an app the size is 0, and positions derived from it can be negative.
int ChipSteps::stageWidth() {
  auto app = vorn::system::System::app();
  return app ? static_cast<int>(app->width()) : 0;
}

int ChipSteps::stageHeight() {
  auto app = vorn::system::System::app();
  return app ? static_cast<int>(app->height()) : 0;
}

// The counters sit 200 apart in a block 640 wide, centred on the stage: at a width of 800 the
// block starts at 80, giving 100 for cash, 300 for gold and 500 for energy.
int ChipSteps::cashX() {
  return floorHalf(stageWidth() - 640) + 20;
}

int ChipSteps::goldX() {
  return floorHalf(stageWidth() - 640) + 220;
}

int ChipSteps::apX() {
  return floorHalf(stageWidth() - 640) + 420;
}

// Only normal energy, cash and gold have a counter; for other records the result is empty and
// callers choose another ending.
std::optional<ChipSteps::Counter> ChipSteps::counterOf(const platform::Value& record) {
  auto object = record.toObject();
  if (auto ap = std::dynamic_pointer_cast<data::ApData>(object)) {
    if (ap->type() == data::ApData::NORMAL_AP) return Counter{"tween_ap", apX()};
    return std::nullopt;
  }
  if (auto currency = std::dynamic_pointer_cast<data::CurrencyData>(object)) {
    if (currency->type() == 1) return Counter{"tween_cash", cashX()};
    if (currency->type() == 2) return Counter{"tween_gold", goldX()};
  }
  return std::nullopt;
}

bool ChipSteps::unseen(const platform::Value& record) {
  auto currency = std::dynamic_pointer_cast<data::CurrencyData>(record.toObject());
  return currency && currency->type() >= 3 && currency->type() <= 5;
}

// Alpha starts at 0 so that the first tween brings the chip in. Without a popup layer the chip
// gets no parent here, and the steps can still run because remove() checks for one.
void ChipSteps::place(const Chip& chip, double x, double y) {
  chip->setAlpha(0);
  chip->setX(x);
  chip->setY(y);
  auto app = vorn::system::System::app();
  if (app && app->popupLayer()) app->popupLayer()->addChild(chip);
}

// Centres a box of 140 by 55: on a stage of 640 by 960 the chip goes to 250, 452.
void ChipSteps::placeMiddle(const Chip& chip) {
  place(chip, floorHalf(stageWidth() - 140), floorHalf(stageHeight() - 55));
}

void ChipSteps::wait(Steps& steps, int ms) {
  steps.push_back(std::make_shared<vorn::utils::opers::DelayOper>(ms));
}

void ChipSteps::sound(Steps& steps, const std::string& path) {
  steps.push_back(std::make_shared<vorn::utils::opers::SoundOper>(path));
}

void ChipSteps::send(Steps& steps, const std::string& key) {
  // The role is looked up when the step runs, not when it is queued, and without a role nothing is
  // sent.
  steps.push_back(std::make_shared<vorn::utils::opers::FunctionOper>([key] {
    if (const auto& role = data::UserData::getInstance()->role())
      role->notifyObservers(platform::Value(key));
  }));
}

void ChipSteps::remove(Steps& steps, const Chip& chip) {
  steps.push_back(std::make_shared<vorn::utils::opers::FunctionOper>([chip] {
    // A chip already taken off (the popups cleared) just goes on to its end.
    if (auto parent = chip->parent()) parent->removeChild(chip);
  }));
}

// Takes 700 ms in all: 200 to fade in at y 85, 300 at rest and 200 to fade out at y 55. The chip
// must have been given its x and its starting y before this plays.
void ChipSteps::rise(Steps& steps, const Chip& chip) {
  steps.push_back(std::make_shared<TweenOper>(chip, 200, vars({{"alpha", 1}, {"y", 85}})));
  wait(steps, 300);
  steps.push_back(std::make_shared<TweenOper>(chip, 200, vars({{"alpha", 0}, {"y", 55}})));
  remove(steps, chip);
}

void ChipSteps::pop(Steps& steps, const Chip& chip) {
  // The zoom centre is computed now, not when the step runs, so the chip has to be in place before
  // pop() is called.
  platform::Point center{chip->x() + 70, chip->y() + 28};
  steps.push_back(std::make_shared<vorn::utils::opers::effect::ZoomEffect>(chip, center, 1.5, 200,
                                                                           vars({{"alpha", 1}})));
  wait(steps, 300);
}

void ChipSteps::fly(Steps& steps, const Chip& chip, int x) {
  steps.push_back(
      std::make_shared<TweenOper>(chip, 200, vars({{"alpha", 0}, {"x", x}, {"y", 55}})));
  remove(steps, chip);
}

void ChipSteps::fadeUp(Steps& steps, const Chip& chip) {
  steps.push_back(std::make_shared<TweenOper>(chip, 200, vars({{"alpha", 0}, {"y", 105}})));
  remove(steps, chip);
}

void ChipSteps::popAndLand(Steps& steps, const Chip& chip, const platform::Value& record) {
  pop(steps, chip);
  if (auto counter = counterOf(record)) {
    fly(steps, chip, counter->x);
    send(steps, counter->key);
  } else {
    fadeUp(steps, chip);
  }
}

// A chip's alpha is cleared at once, but a chip that will be seen joins the layer only when its
// own wait is over.
vorn::utils::opers::OperPtr ChipSteps::bundleSpend(
    const std::vector<std::shared_ptr<item::IconItem>>& chips) {
  return sideBySide(chips, [](Steps& steps, const std::shared_ptr<item::IconItem>& chip) {
    chip->setAlpha(0);
    auto record = chip->data();
    if (auto counter = counterOf(record)) {
      // x is copied into the lambda because counter is gone by the time the step runs.
      steps.push_back(std::make_shared<vorn::utils::opers::FunctionOper>(
          [chip, x = counter->x] { place(chip, x, 105); }));
      rise(steps, chip);
      send(steps, counter->key);
    } else if (unseen(record)) {
      // This chip is not placed on the popup layer, yet its lane runs as long as that of a chip
      // that rises.
      rise(steps, chip);
    } else {
      steps.push_back(std::make_shared<vorn::utils::opers::FunctionOper>([chip] {
        int x =
            floorHalf(stageWidth()) + static_cast<int>(std::floor(200 * Common::random())) - 100;
        place(chip, x, floorHalf(stageHeight()));
      }));
      steps.push_back(std::make_shared<TweenOper>(chip, 200, vars({{"alpha", 1}})));
      wait(steps, 300);
      fadeUp(steps, chip);
    }
  });
}

vorn::utils::opers::OperPtr ChipSteps::gainsSideBySide(
    const std::vector<std::shared_ptr<item::Item>>& chips) {
  return sideBySide(chips, [](Steps& steps, const std::shared_ptr<item::Item>& chip) {
    // Placed while building, unlike in bundleSpend, because pop() reads the chip's position right
    // away.
    placeMiddle(chip);
    popAndLand(steps, chip, chip->data());
  });
}

std::string ChipSteps::landSound() {
  return Common::getPath("media/gundong.mp3", 5);
}

// Expects the price as a positive number and shows it negated; callers here check that it is above
// 0.
void ChipSteps::goldSpend(Steps& steps, int price) {
  auto chip = std::make_shared<item::IconItem>();
  chip->setIcon("ui/icon/c_2.png");
  chip->setValue(vorn::utils::getNumberToString(-price, 1));
  place(chip, goldX(), 105);
  wait(steps, 100);
  rise(steps, chip);
  sound(steps, landSound());
  send(steps, "tween_gold");
}

void ChipSteps::singleGain(Steps& steps, const std::string& icon, int amount,
                           const Counter& counter) {
  auto chip = std::make_shared<item::IconItem>();
  chip->setIcon(icon);
  chip->setValue(vorn::utils::getNumberToString(amount, 1));
  placeMiddle(chip);
  wait(steps, 100);
  pop(steps, chip);
  fly(steps, chip, counter.x);
  sound(steps, landSound());
  send(steps, counter.key);
}

// Energy of another type, currencies outside 1 to 5 and records of other classes all become OTHER.
ChipSteps::Kind ChipSteps::kindOf(const platform::Value& record) {
  auto object = record.toObject();
  if (auto ap = std::dynamic_pointer_cast<data::ApData>(object))
    return ap->type() == data::ApData::NORMAL_AP ? Kind::ENERGY : Kind::OTHER;
  if (auto currency = std::dynamic_pointer_cast<data::CurrencyData>(object)) {
    switch (currency->type()) {
      case 1:
        return Kind::CASH;
      case 2:
        return Kind::GOLD;
      case 3:
        return Kind::CRYSTAL;
      case 4:
        return Kind::MAGIC;
      case 5:
        return Kind::HONOR;
      default:
        break;
    }
  }
  return Kind::OTHER;
}

// A kind's own flight comes first, then the table's fallback. With neither, the flight is marked
// as not shown, so fly() keeps the chip transparent but still gives it a lane.
ChipSteps::Flight ChipSteps::FlightTable::flightOf(Kind kind) const {
  auto found = flights.find(kind);
  if (found != flights.end()) return found->second;
  if (otherwise) return *otherwise;
  Flight unseen;
  unseen.shown = false;
  return unseen;
}

// Start and end share the counter's x, so the chip moves straight up or down. A kind without a
// counter gets a flight that is not shown.
ChipSteps::Flight ChipSteps::counterFlight(Kind kind, double startY, double fadeInY, double endY) {
  Flight out;
  out.startY = startY;
  out.fadeInY = fadeInY;
  out.endY = endY;
  std::optional<Counter> counter;
  if (kind == Kind::CASH) counter = Counter{"tween_cash", cashX()};
  if (kind == Kind::GOLD) counter = Counter{"tween_gold", goldX()};
  if (kind == Kind::ENERGY) counter = Counter{"tween_ap", apX()};
  if (!counter) {
    out.shown = false;
    return out;
  }
  out.startX = counter->x;
  out.endX = counter->x;
  out.key = counter->key;
  out.sound = landSound();
  return out;
}

// A later row of the same kind replaces an earlier one. An empty key means that the chip plays
// without a landing sound and without telling a counter. endX stays unset, so the chip keeps its
// x.
ChipSteps::FlightTable ChipSteps::priceFlights(std::initializer_list<PriceRow> rows) {
  FlightTable table;
  for (const PriceRow& row : rows) {
    Flight flight;
    flight.startX = row.x;
    flight.startY = row.startY;
    flight.fadeInY = 85;
    flight.hold = 500;
    flight.endY = 55;
    flight.key = row.key;
    if (!flight.key.empty()) flight.sound = landSound();
    table.flights[row.kind] = flight;
  }
  return table;
}

ChipSteps::FlightTable ChipSteps::shopFlights() {
  return priceFlights({{Kind::CASH, cashX(), 85, "tween_cash"},
                       {Kind::GOLD, goldX(), 105, "tween_gold"},
                       {Kind::CRYSTAL, goldX(), 105, ""},
                       {Kind::MAGIC, goldX(), 105, ""},
                       {Kind::HONOR, goldX(), 105, ""}});
}

// The x is left open here and drawn by middleX() when the chip is placed. Equal startY and fadeInY
// make it fade in without moving.
ChipSteps::Flight ChipSteps::middleFlight(double endY) {
  Flight out;
  out.fromMiddle = true;
  out.startY = floorHalf(stageHeight());
  out.fadeInY = out.startY;
  out.endY = endY;
  return out;
}

// Gold starts at 85, the height it fades in at, so it does not rise first as it does in
// shopFlights(). Honor sends a key here and so also gets the sound.
ChipSteps::FlightTable ChipSteps::wishFlights() {
  return priceFlights({{Kind::CASH, cashX(), 85, "tween_cash"},
                       {Kind::GOLD, goldX(), 85, "tween_gold"},
                       {Kind::CRYSTAL, goldX(), 105, ""},
                       {Kind::MAGIC, goldX(), 105, ""},
                       {Kind::HONOR, goldX(), 105, "tween_honor"}});
}

int ChipSteps::middleX() {
  // The random part shifts the chip around the middle: at a stage width of 640, a random value of
  // 0.5 gives 320 + 100 - 100 = 320, and 0 gives 220.
  return floorHalf(stageWidth()) + static_cast<int>(std::floor(200 * Common::random())) - 100;
}

// Ends the flights early: chips still on display are taken off, and each counter not yet told is
// told now, so none keeps an old amount.
void ChipSteps::Flights::cut() {
  for (const auto& landing : landings) {
    if (!landing) continue;
    if (landing->chip) {
      if (auto parent = landing->chip->parent()) parent->removeChild(landing->chip);
    }
    if (!landing->sent && !landing->key.empty()) {
      // Set before notifying, so an observer that calls back into cut() does not cause a second
      // message.
      landing->sent = true;
      if (const auto& role = data::UserData::getInstance()->role())
        role->notifyObservers(platform::Value(landing->key));
    }
  }
}

ChipSteps::Flights ChipSteps::fly(const std::vector<std::shared_ptr<item::Item>>& chips,
                                  const FlightTable& table) {
  Flights out;
  std::vector<vorn::utils::opers::OperPtr> lanes;
  for (std::size_t i = 0; i < chips.size(); ++i) {
    const auto& chip = chips[i];
    if (!chip) continue;
    Flight flight = table.flightOf(kindOf(chip->data()));
    auto landing = std::make_shared<Landing>();
    landing->chip = chip;
    if (flight.shown) {
      // A flight that is not shown leaves the landing's key empty, which keeps cut() from sending
      // anything for it.
      landing->key = flight.key;
      place(chip, flight.fromMiddle ? middleX() : flight.startX, flight.startY);
    } else {
      chip->setAlpha(0);
    }
    Steps steps;
    // The index counts null chips as well, so the remaining lanes keep their start times.
    wait(steps, table.firstWait + table.laneStep * static_cast<int>(i));
    flightSteps(steps, chip, flight, table.fadeMs, landing);
    lanes.push_back(std::make_shared<vorn::utils::opers::Queue>(std::move(steps)));
    out.landings.push_back(std::move(landing));
  }
  // With no chips the group stays null, so callers must test it before running it.
  if (!lanes.empty()) out.group = std::make_shared<vorn::utils::opers::GroupOper>(std::move(lanes));
  return out;
}

void ChipSteps::flightSteps(Steps& steps, const Chip& chip, const Flight& flight, int fadeMs,
                            const std::shared_ptr<Landing>& landing) {
  // A scale other than 1 zooms the chip in where it stands, and fadeInY is then not used.
  if (flight.scale != 1) {
    steps.push_back(std::make_shared<vorn::utils::opers::effect::ZoomEffect>(
        chip, std::nullopt, flight.scale, fadeMs, vars({{"alpha", 1}})));
  } else {
    steps.push_back(
        std::make_shared<TweenOper>(chip, fadeMs, vars({{"alpha", 1}, {"y", flight.fadeInY}})));
  }
  wait(steps, flight.hold);
  std::vector<std::pair<std::string, double>> out{{"alpha", 0}, {"y", flight.endY}};
  // Without an endX the tween leaves x alone and the chip fades out in its own column.
  if (flight.endX) out.emplace_back("x", *flight.endX);
  steps.push_back(std::make_shared<TweenOper>(chip, fadeMs, vars(std::move(out))));
  remove(steps, chip);
  // A flight that is not shown still takes its full time, but makes no sound and sends nothing.
  if (!flight.shown) return;
  if (!flight.sound.empty()) sound(steps, flight.sound);
  if (flight.key.empty()) return;
  // The landing is shared with the Flights result, so this step and cut() see the same sent flag
  // and the key goes out once, whichever comes first.
  steps.push_back(std::make_shared<vorn::utils::opers::FunctionOper>([landing] {
    if (landing->sent) return;
    landing->sent = true;
    if (const auto& role = data::UserData::getInstance()->role())
      role->notifyObservers(platform::Value(landing->key));
  }));
}

}  // namespace cc::vyx::velisse::action
