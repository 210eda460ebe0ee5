#pragma once

#include <initializer_list>
#include <map>
#include <memory>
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

  // ===== Flight tables ====================================================================
  //
  // A presentation that flies a list of chips describes how each kind of chip flies in a table
  // of its own and hands the chips (each carrying its record as data, as Common::getNeed and
  // getReward make them) to fly(). Chip i waits firstWait + laneStep * i ms, all chips side by
  // side; then its kind's flight: placed transparent at (startX, startY) on the popup layer;
  // fades in over fadeMs to alpha 1 at fadeInY (or, with a scale other than 1, grows to that
  // scale about its own centre while fading in); holds `hold` ms; fades out over fadeMs to
  // alpha 0 at (endX, endY) (no endX: its x stays); leaves the popup layer; plays `sound` (the
  // step ends once the sound has loaded); notifies the role with `key`, so the top bar counts to
  // what the bag already holds. An empty sound or key is none. A flight that is not shown is
  // never placed: its lane keeps the same timing and plays and sends nothing.
  //
  //   FlightTable t;                                  // the job board's paid refresh
  //   t.flights[Kind::CASH] = counterFlight(Kind::CASH, 85, 85, 55);
  //   t.flights[Kind::GOLD] = counterFlight(Kind::GOLD, 85, 85, 55);
  //   auto flights = ChipSteps::fly(*Common::getNeed(price), t);   // other kinds run unseen

  // What a chip stands for, as far as its flight goes, from the record it carries: a currency
  // by its type, normal energy, or anything else (other energies, tiredness, experience, props,
  // no record at all).
  enum class Kind { CASH, GOLD, CRYSTAL, MAGIC, HONOR, ENERGY, OTHER };
  static Kind kindOf(const platform::Value& record);

  struct Flight {
    bool shown = true;
    // Starts at middleX() (drawn as the chip is placed) in place of startX.
    bool fromMiddle = false;
    double startX = 0;
    double startY = 0;
    double fadeInY = 0;
    double scale = 1;
    int hold = 300;
    std::optional<double> endX;
    double endY = 0;
    std::string key;
    std::string sound;
  };

  struct FlightTable {
    int firstWait = 100;
    int laneStep = 200;
    int fadeMs = 200;
    std::map<Kind, Flight> flights;
    // For a kind the table does not name; without it such a chip runs its lane unseen.
    std::optional<Flight> otherwise;
    // The flight of a kind: its own, `otherwise`, or an unseen one.
    Flight flightOf(Kind kind) const;
  };

  // A counter's flight (cash, gold or energy): it stands at the counter's x from start to end,
  // starts at startY, fades in at fadeInY, ends at endY, then plays the landing sound and sends
  // the counter's key. Any other kind gets an unseen flight.
  static Flight counterFlight(Kind kind, double startY, double fadeInY, double endY);
  // The price of a shop offer, one chip per currency: it starts under the cash counter (cash,
  // at y 85) or the gold counter (every other currency, at y 105), fades in at 85, holds 500 ms
  // and fades out rising to 55; cash and gold then play the landing sound and send their key,
  // the others nothing. Anything else runs unseen.
  static FlightTable shopFlights();
  // A flight near the middle of the stage: from (middleX(), H / 2 floored) it fades in where it
  // stands, holds, and fades out rising to endY; no sound, no key.
  static Flight middleFlight(double endY);
  // The price of a wish box, one chip per currency: it starts under the cash counter (cash)
  // or the gold counter (every other currency), at y 85 for cash and gold and 105 for the
  // rest, fades in at 85, holds 500 ms and fades out rising to 55; cash, gold and honour then
  // play the landing sound and send their key ("tween_honor" for honour, which the wish popup
  // counts itself), crystal and magic nothing. Anything else runs unseen.
  static FlightTable wishFlights();
  // Where gains and the spendings without a counter show across the stage: W / 2 floored, then
  // a random offset of floor(200 u) - 100, u from Common's source.
  static int middleX();

  // One chip's landing: its key is sent once, by its lane or by cut().
  struct Landing {
    Chip chip;
    std::string key;
    bool sent = false;
  };

  // The chips of one fly() under way.
  struct Flights {
    // Every lane side by side; null for no chips.
    vorn::utils::opers::OperPtr group;
    std::vector<std::shared_ptr<Landing>> landings;
    // Ends them early (a presentation replaced before its chips landed): every chip still up
    // leaves the popup layer and each key not sent yet is sent, in lane order, so the counters
    // still count to what the bag holds. The caller disposes the group.
    void cut();
  };

  // The chips placed now by their kind's flight and their lanes built; null entries are skipped
  // (their lanes keep their place in the timing).
  static Flights fly(const std::vector<std::shared_ptr<item::Item>>& chips,
                     const FlightTable& table);
  template <class T>
  static Flights fly(const std::vector<std::shared_ptr<T>>& chips, const FlightTable& table) {
    return fly(std::vector<std::shared_ptr<item::Item>>(chips.begin(), chips.end()), table);
  }

 private:
  // One currency's row of a price table: where its chip starts and the key it sends ("" none,
  // and then no sound either). Every row fades in at 85, holds 500 ms and fades out rising to 55.
  struct PriceRow {
    Kind kind;
    int x;
    double startY;
    const char* key;
  };
  static FlightTable priceFlights(std::initializer_list<PriceRow> rows);
  static void flightSteps(Steps& steps, const Chip& chip, const Flight& flight, int fadeMs,
                          const std::shared_ptr<Landing>& landing);
};

}  // namespace cc::vyx::velisse::action
