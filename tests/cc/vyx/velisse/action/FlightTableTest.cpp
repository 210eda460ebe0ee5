// The cost-chip helper's flight tables, as the presentations that fly chips use them.
#include <gtest/gtest.h>

#include "cc/vyx/velisse/action/ActionFixture.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/ApData.h"
#include "cc/vyx/velisse/data/CurrencyData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "vorn/utils/opers/Queue.h"

namespace {

using cc::vyx::velisse::action::ChipSteps;
using Kind = ChipSteps::Kind;

// Builds chips around data records and plays their flights in a bare queue, with no action around
// them, so that the tables alone decide what happens.
class FlightTableTest : public velisse_test::ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    // Keys sent while the base fixture was set up must not count in the tests.
    watch->keys.clear();
  }
  // The record handed to setData is what the flight's kind is read from; the text "-1" has no say
  // in it.
  static std::shared_ptr<cc::vyx::velisse::item::IconItem> chip(const platform::Value& record) {
    auto made = std::make_shared<cc::vyx::velisse::item::IconItem>();
    made->setValue("-1");
    made->setData(record);
    return made;
  }
  static platform::Value currency(int type) {
    auto c = std::make_shared<cc::vyx::velisse::data::CurrencyData>();
    c->setType(type);
    c->setValue(5);
    return platform::Value(std::static_pointer_cast<platform::Object>(c));
  }
  // Runs the flights' lanes frame by frame until they end, or `ms` passed.
  void play(const ChipSteps::Flights& flights, double ms) {
    // The queue is stepped by hand and never handed to the ThreadManager. Each round moves the
    // queue and the frame by the same 16 ms and then elapsed, which the key times are compared
    // with. Dispose follows whether the lanes ended or the time ran out.
    auto queue = std::make_shared<vorn::utils::opers::Queue>(
        std::vector<vorn::utils::opers::OperPtr>{flights.group});
    queue->execute();
    for (double t = 0; t < ms && queue->step() != vorn::utils::opers::Oper::END; t += 16) {
      queue->run(16);
      frame(16);
      elapsed += 16;
    }
    queue->dispose();
  }
};

}  // namespace

TEST_F(FlightTableTest, KindsComeFromTheRecordTheChipCarries) {
  auto energy = std::make_shared<cc::vyx::velisse::data::ApData>();
  energy->setType(cc::vyx::velisse::data::ApData::NORMAL_AP);
  auto arena = std::make_shared<cc::vyx::velisse::data::ApData>();
  // Type 2 is gold in a currency record but OTHER in an energy record, so the kind depends on the
  // record's class as well as its type.
  arena->setType(2);
  EXPECT_EQ(ChipSteps::kindOf(currency(1)), Kind::CASH);
  EXPECT_EQ(ChipSteps::kindOf(currency(2)), Kind::GOLD);
  EXPECT_EQ(ChipSteps::kindOf(currency(5)), Kind::HONOR);
  EXPECT_EQ(ChipSteps::kindOf(currency(6)), Kind::OTHER);
  EXPECT_EQ(ChipSteps::kindOf(platform::Value(std::static_pointer_cast<platform::Object>(energy))),
            Kind::ENERGY);
  EXPECT_EQ(ChipSteps::kindOf(platform::Value(std::static_pointer_cast<platform::Object>(arena))),
            Kind::OTHER);
  // An empty value is allowed and falls to OTHER.
  EXPECT_EQ(ChipSteps::kindOf({}), Kind::OTHER);
}

TEST_F(FlightTableTest, EachKindFliesByItsRowAndUnnamedKindsRunUnseenInStep) {
  ChipSteps::FlightTable table;
  // Gold takes the ready-made counter row, cash a row filled in by hand, and the third chip's kind
  // gets none, so one call covers all three ways.
  table.flights[Kind::GOLD] = ChipSteps::counterFlight(Kind::GOLD, 105, 85, 55);
  ChipSteps::Flight grow;
  grow.startX = 300;
  grow.startY = 400;
  grow.scale = 1.5;
  // The hold is 100 ms where the counter row has 300, which makes this flight 500 ms long instead
  // of 700.
  grow.hold = 100;
  grow.endX = 20;
  grow.endY = 55;
  grow.key = "tween_cash";
  table.flights[Kind::CASH] = grow;
  auto gold = chip(currency(2));
  auto cash = chip(currency(1));
  auto magic = chip(currency(4));
  // The place in the list sets the lane and its wait, 100 + 200 i ms. The chip without a row still
  // uses up lane 0, so gold waits 300 ms and cash 500.
  auto flights = ChipSteps::fly(std::vector{magic, gold, cash}, table);
  // The unseen chip has a landing too, so the landings match the chips by index.
  ASSERT_EQ(flights.landings.size(), 3u);
  EXPECT_FALSE(magic->parent()) << "no row: never placed";
  EXPECT_TRUE(gold->parent());
  EXPECT_EQ(gold->x(), ChipSteps::goldX());
  EXPECT_EQ(gold->y(), 105);
  EXPECT_EQ(cash->x(), 300);
  // Chips with a row are placed straight away but stay transparent until their wait is over.
  EXPECT_EQ(gold->alpha(), 0);

  play(flights, 3000);
  // Gold: lane 1 (300 ms), 200 + 300 + 200 ms, then the sound; cash: lane 2 (500 ms), 200 +
  // 100 + 200 ms, no sound.
  ASSERT_EQ(keyNames().size(), 2u);
  // Both land at about 1000 ms, 300 + 700 and 500 + 500, so either may come first and the check
  // leaves the order open.
  for (const auto& [key, at] : watch->keys) {
    EXPECT_TRUE(key == "tween_gold" || key == "tween_cash") << key;
    expectAround(at, 1000);
  }
  // Only the counter row brings a sound; the hand-filled one set none.
  EXPECT_EQ(std::count(events.begin(), events.end(), "sound gundong.mp3"), 1);
  EXPECT_EQ(cash->x(), 20) << "it ended at its counter";
  // The chip keeps its grown size, about 1.5, to the end of the flight.
  EXPECT_GT(cash->scaleX(), 1.4);
  EXPECT_FALSE(cash->parent());
  EXPECT_FALSE(gold->parent());
}

// A counter waits for its key, so a flight that is broken off must still send it, but a key
// already sent must not go out again.
TEST_F(FlightTableTest, CuttingAFlightShortTakesItsChipsOffAndSendsEachKeyOnce) {
  ChipSteps::FlightTable table;
  table.flights[Kind::CASH] = ChipSteps::counterFlight(Kind::CASH, 85, 85, 55);
  table.flights[Kind::GOLD] = ChipSteps::counterFlight(Kind::GOLD, 85, 85, 55);
  auto cash = chip(currency(1));
  auto gold = chip(currency(2));
  auto flights = ChipSteps::fly(std::vector{cash, gold}, table);
  auto queue = std::make_shared<vorn::utils::opers::Queue>(
      std::vector<vorn::utils::opers::OperPtr>{flights.group});
  queue->execute();
  // Long enough for cash to land, not gold.
  for (double t = 0; t < 1050; t += 16) {
    queue->run(16);
    frame(16);
  }
  ASSERT_EQ(keyNames(), (std::vector<std::string>{"tween_cash"}));
  // Only gold is still under way: cutting sends its key at once and takes its chip off the layer.
  // Disposing of the queue afterwards adds no further key.
  flights.cut();
  queue->dispose();
  EXPECT_EQ(keyNames(), (std::vector<std::string>{"tween_cash", "tween_gold"}));
  EXPECT_FALSE(gold->parent());
  // A second cut finds each key sent and does nothing more.
  flights.cut();
  EXPECT_EQ(keyNames().size(), 2u) << "each key once";
}
