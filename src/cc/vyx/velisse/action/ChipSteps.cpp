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
    ChipSteps::wait(steps, 100 + 200 * static_cast<int>(i));
    land(steps, chip);
    lanes.push_back(std::make_shared<vorn::utils::opers::Queue>(std::move(steps)));
  }
  if (lanes.empty()) return nullptr;
  return std::make_shared<vorn::utils::opers::GroupOper>(std::move(lanes));
}

}  // namespace

int ChipSteps::stageWidth() {
  auto app = vorn::system::System::app();
  return app ? static_cast<int>(app->width()) : 0;
}

int ChipSteps::stageHeight() {
  auto app = vorn::system::System::app();
  return app ? static_cast<int>(app->height()) : 0;
}

int ChipSteps::cashX() {
  return floorHalf(stageWidth() - 640) + 20;
}

int ChipSteps::goldX() {
  return floorHalf(stageWidth() - 640) + 220;
}

int ChipSteps::apX() {
  return floorHalf(stageWidth() - 640) + 420;
}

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

void ChipSteps::place(const Chip& chip, double x, double y) {
  chip->setAlpha(0);
  chip->setX(x);
  chip->setY(y);
  auto app = vorn::system::System::app();
  if (app && app->popupLayer()) app->popupLayer()->addChild(chip);
}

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

void ChipSteps::rise(Steps& steps, const Chip& chip) {
  steps.push_back(std::make_shared<TweenOper>(chip, 200, vars({{"alpha", 1}, {"y", 85}})));
  wait(steps, 300);
  steps.push_back(std::make_shared<TweenOper>(chip, 200, vars({{"alpha", 0}, {"y", 55}})));
  remove(steps, chip);
}

void ChipSteps::pop(Steps& steps, const Chip& chip) {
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

vorn::utils::opers::OperPtr ChipSteps::bundleSpend(
    const std::vector<std::shared_ptr<item::IconItem>>& chips) {
  return sideBySide(chips, [](Steps& steps, const std::shared_ptr<item::IconItem>& chip) {
    chip->setAlpha(0);
    auto record = chip->data();
    if (auto counter = counterOf(record)) {
      steps.push_back(std::make_shared<vorn::utils::opers::FunctionOper>(
          [chip, x = counter->x] { place(chip, x, 105); }));
      rise(steps, chip);
      send(steps, counter->key);
    } else if (unseen(record)) {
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
    placeMiddle(chip);
    popAndLand(steps, chip, chip->data());
  });
}

std::string ChipSteps::landSound() {
  return Common::getPath("media/gundong.mp3", 5);
}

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

}  // namespace cc::vyx::velisse::action
