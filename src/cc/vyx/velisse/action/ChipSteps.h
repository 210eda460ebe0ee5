#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/display/DisplayObject.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::item {
class IconItem;
class Item;
}  // namespace cc::vyx::velisse::item

namespace cc::vyx::velisse::action {

// The steps every money chip of the presentations is made of, and the places it moves between,
// measured on the application root's logical stage.
class ChipSteps {
 public:
  using Steps = std::vector<vorn::utils::opers::OperPtr>;
  using Chip = platform::DisplayObjectPtr;

  // The top bar counter a record flies to, and the key sent when it arrives.
  struct Counter {
    std::string key;
    int x = 0;
  };

  static int stageWidth();
  static int stageHeight();
  // The left edge of a counter: (W - 640) / 2 floored, then 20 (cash), 220 (gold), 420 (energy).
  static int cashX();
  static int goldX();
  static int apX();
  // Normal energy, cash and gold have a counter; every other record, or none, has not.
  static std::optional<Counter> counterOf(const platform::Value& record);
  // Whether the record is crystal, magic or honour, which have no counter and are never shown.
  static bool unseen(const platform::Value& record);

  // Transparent, at (x, y) on the popup layer.
  static void place(const Chip& chip, double x, double y);
  // Transparent, in the middle spot where gains pop up.
  static void placeMiddle(const Chip& chip);

  static void wait(Steps& steps, int ms);
  static void sound(Steps& steps, const std::string& path);
  static void send(Steps& steps, const std::string& key);
  static void remove(Steps& steps, const Chip& chip);
  // In 200 ms to alpha 1 and y 85, a hold of 300 ms, in 200 ms to alpha 0 and y 55, removed.
  static void rise(Steps& steps, const Chip& chip);
  // Grows to 1.5 about (x + 70, y + 28) while fading in (200 ms), holds 300 ms.
  static void pop(Steps& steps, const Chip& chip);
  // In 200 ms to alpha 0 at (x, 55), removed.
  static void fly(Steps& steps, const Chip& chip, int x);
  // In 200 ms to alpha 0 and y 105 where it stands, removed.
  static void fadeUp(Steps& steps, const Chip& chip);
  // Pops up and ends by its record: flies into its counter and sends the key, or fades up.
  static void popAndLand(Steps& steps, const Chip& chip, const platform::Value& record);

  // Spend chips side by side, chip i waiting 100 + 200 i ms and taking its fate from its
  // record; null for no chips.
  static vorn::utils::opers::OperPtr bundleSpend(
      const std::vector<std::shared_ptr<item::IconItem>>& chips);
  // Gain chips side by side, each placed now in the middle spot, chip i waiting 100 + 200 i ms,
  // then popping up and landing by its record; null for no chips.
  static vorn::utils::opers::OperPtr gainsSideBySide(
      const std::vector<std::shared_ptr<item::Item>>& chips);

  // "media/gundong.mp3", where the sounds are.
  static std::string landSound();
  // A single spend of gold: the chip made now, transparent, at the gold counter and y 105; its
  // steps rise from there, play the landing sound and send "tween_gold".
  static void goldSpend(Steps& steps, int price);
  // A single gain: the chip made now, transparent, in the middle; its steps pop it up, fly it
  // into the counter, play the landing sound and send the counter's key.
  static void singleGain(Steps& steps, const std::string& icon, int amount, const Counter& counter);
};

}  // namespace cc::vyx::velisse::action
