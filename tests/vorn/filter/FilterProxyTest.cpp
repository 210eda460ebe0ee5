/*
 * Checks how FilterProxy places a filter in a display object's filter list and keeps that entry in
 * step with later writes. A test applies a proxy to a shape, writes a property through it, and
 * reads the shape's list back with strengthOf and tagOf. The proxy finds its entry by index, so
 * several tests change the list behind it to see whether the index is found again or given up.
 * Deferred refreshes are driven by frame(), which moves a manual clock and runs the main loop.
 */
#include "vorn/filter/FilterProxy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "vorn/filter/TestFilter.h"
#include "vorn/utils/ThreadManager.h"

using filter_test::strengthOf;
using filter_test::tagOf;
using filter_test::TestFilter;
using vorn::filter::FilterProxy;

namespace {

class FilterProxyTest : public ::testing::Test {
 protected:
  // ThreadManager is reached through a single instance that the tests share, so anything left in
  // it would carry over into the next one.
  void TearDown() override { vorn::utils::ThreadManager::getInstance()->dispose(); }
  void frame(double ms) {
    // The clock moves before the frame runs, so whatever falls due within these milliseconds is
    // handled in this very frame.
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
  }
  // A display object that already carries filters tagged a, b, ...
  std::shared_ptr<platform::Shape> withFilters(int count) {
    // Every filter made here has strength 0 and a one-letter tag: withFilters(2) gives "a" then
    // "b". Tests can thus tell them from the proxy's own "p".
    auto shape = std::make_shared<platform::Shape>();
    std::vector<platform::BitmapFilterPtr> list;
    for (int i = 0; i < count; ++i)
      list.push_back(std::make_shared<TestFilter>(0, std::string(1, char('a' + i))));
    shape->setFilters(list);
    return shape;
  }
  // With inv left at NaN a write reaches the owner at once; a number such as 100 puts the refresh
  // off by that many milliseconds.
  static std::shared_ptr<FilterProxy> proxy(double strength, bool autoUpdateIndex = false,
                                            double inv = std::nan("")) {
    return std::make_shared<FilterProxy>(std::make_shared<TestFilter>(strength, "p"),
                                         autoUpdateIndex, inv);
  }

  platform::ManualClock clock{1000};
};

}  // namespace

TEST_F(FilterProxyTest, IsAppendedAfterTheFiltersAlreadyThere) {
  auto shape = withFilters(2);
  auto p = proxy(3);
  EXPECT_EQ(p->index(), -1);
  p->applyFilter(shape);
  // Indexes count from 0, so after "a" and "b" the new entry gets 2. The value -1 means that the
  // proxy has no place in a list.
  EXPECT_EQ(p->index(), 2);
  EXPECT_EQ(p->owner(), shape);
  ASSERT_EQ(shape->filters().size(), 3u);
  EXPECT_EQ(tagOf(shape->filters()[2]), "p");

  auto alone = proxy(1);
  auto empty = withFilters(0);
  alone->applyFilter(empty);
  EXPECT_EQ(alone->index(), 0);
}

TEST_F(FilterProxyTest, AWriteRefreshesTheOwnersEntryAtOnce) {
  auto shape = withFilters(1);
  auto p = proxy(3);
  p->applyFilter(shape);
  EXPECT_TRUE(p->setProperty("strength", 8));
  EXPECT_EQ(p->getProperty("strength").toNumber(), 8);
  EXPECT_EQ(strengthOf(shape->filters()[1]), 8);
  EXPECT_EQ(tagOf(shape->filters()[0]), "a");
}

TEST_F(FilterProxyTest, WithAutoUpdateIndexAFilterThatMovedIsFoundAgain) {
  auto shape = withFilters(2);
  auto p = proxy(3, true);
  p->applyFilter(shape);
  auto list = shape->filters();
  // Erasing "a" shifts the proxy's filter from index 2 to 1, while the proxy still remembers 2,
  // which is past the end of the shortened list. The write below has to search again before it
  // replaces anything.
  list.erase(list.begin());
  shape->setFilters(list);

  p->setProperty("strength", 9);
  EXPECT_EQ(p->index(), 1);
  ASSERT_EQ(shape->filters().size(), 2u);
  EXPECT_EQ(tagOf(shape->filters()[0]), "b");
  EXPECT_EQ(strengthOf(shape->filters()[1]), 9);
}

TEST_F(FilterProxyTest, AFilterNoLongerInTheListIsLostAndWritesChangeOnlyTheProxy) {
  auto shape = withFilters(1);
  auto p = proxy(3);
  p->applyFilter(shape);
  // The new list has an entry at index 0 but none at the proxy's old index 1. After updateIndex
  // gives -1, the write must change the proxy's own filter without adding it to the list again.
  shape->setFilters({std::make_shared<TestFilter>(0, "a")});
  EXPECT_EQ(p->updateIndex(), -1);
  p->setProperty("strength", 5);
  EXPECT_EQ(p->getProperty("strength").toNumber(), 5);
  ASSERT_EQ(shape->filters().size(), 1u);
  EXPECT_EQ(tagOf(shape->filters()[0]), "a");
  EXPECT_EQ(strengthOf(shape->filters()[0]), 0);
}

TEST_F(FilterProxyTest, ADeferredRefreshCarriesTheLastValuesOnce) {
  auto shape = withFilters(0);
  auto p = proxy(0, false, 100);
  p->applyFilter(shape);
  int refreshes = 0;
  auto version = shape->contentVersion();
  // A changed content version is taken as the sign of a refresh. The check comes once per frame,
  // so refreshes is the number of frames that changed the shape.
  auto step = [&](double ms) {
    frame(ms);
    if (shape->contentVersion() == version) return;
    ++refreshes;
    version = shape->contentVersion();
  };
  // Writes happen at 0, 20 and 40 ms, and the last frame of the loop is at 60, short of the 100 ms
  // delay. The next step reaches 110 and shows the value 3. That is only 70 ms after the last
  // write, so later writes do not restart the delay.
  for (double v : {1, 2, 3}) {
    p->setProperty("strength", v);
    step(20);
  }
  EXPECT_EQ(strengthOf(shape->filters()[0]), 0);
  EXPECT_EQ(refreshes, 0);
  step(50);
  EXPECT_EQ(strengthOf(shape->filters()[0]), 3);
  // Another 200 ms would bring out a refresh queued separately for each write; the total must stay
  // 1.
  step(200);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(FilterProxyTest, BeforeItIsPlacedAWriteRefreshesNothing) {
  auto p = proxy(0, false, 10);
  p->setProperty("strength", 4);
  // 50 ms is well past the 10 ms delay, so a refresh wrongly queued without an owner would have
  // run by now.
  frame(50);
  EXPECT_EQ(p->getProperty("strength").toNumber(), 4);
  EXPECT_EQ(p->owner(), nullptr);
}

TEST_F(FilterProxyTest, WithoutAFilterReadsGiveNothingAndApplyDoesNothing) {
  FilterProxy empty;
  EXPECT_TRUE(empty.getProperty("strength").isNull());
  EXPECT_FALSE(empty.setProperty("strength", 1));
  auto shape = withFilters(1);
  auto p = std::make_shared<FilterProxy>();
  p->applyFilter(shape);
  EXPECT_EQ(shape->filters().size(), 1u);
  EXPECT_EQ(p->index(), -1);
}

TEST_F(FilterProxyTest, APictureIsFilteredInPlace) {
  auto picture = std::make_shared<platform::BitmapData>(2, 2, false, 0xFFFFFFFF);
  auto p = proxy(0x42);
  // For a picture the filter runs on the pixels directly and the proxy keeps no owner. TestFilter
  // writes 0xFF000042 to each pixel, and getPixel gives that back without the alpha byte.
  p->applyFilter(picture);
  EXPECT_EQ(picture->getPixel(1, 1), 0x42u);
  EXPECT_EQ(p->owner(), nullptr);
}

TEST_F(FilterProxyTest, ChangeFilterReplacesTheEntry) {
  auto shape = withFilters(1);
  auto p = proxy(3);
  p->applyFilter(shape);
  p->changeFilter(std::make_shared<TestFilter>(7, "q"));
  // The size stays 2 because the new filter takes over index 1 and is not appended after the old
  // one.
  ASSERT_EQ(shape->filters().size(), 2u);
  EXPECT_EQ(tagOf(shape->filters()[1]), "q");
  EXPECT_EQ(p->getProperty("strength").toNumber(), 7);
}

TEST_F(FilterProxyTest, RemoveFilterTakesOnlyItsOwnEntryOut) {
  auto shape = withFilters(2);
  auto p = proxy(3);
  p->applyFilter(shape);
  // Both proxies use the tag "p", so only the strengths tell them apart. The list goes from a, b,
  // p(3), p(4) to a, b, p(4), which moves the second proxy's entry to index 2.
  auto other = proxy(4);
  other->applyFilter(shape);
  p->removeFilter();
  ASSERT_EQ(shape->filters().size(), 3u);
  EXPECT_EQ(tagOf(shape->filters()[2]), "p");
  EXPECT_EQ(strengthOf(shape->filters()[2]), 4);
  EXPECT_EQ(p->index(), -1);
  // Its old position now holds the other proxy's filter, which a later write leaves alone.
  p->setProperty("strength", 99);
  EXPECT_EQ(strengthOf(shape->filters()[2]), 4);
}
