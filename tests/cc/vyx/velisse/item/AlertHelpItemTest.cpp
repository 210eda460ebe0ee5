/*
 * Checks the help popup, which turns the rows of the sys_help table into text pages side by side,
 * with a slider and a row of dots that count them. The table has to be added before the popup is
 * built, and the popup is removed before the fixture tears down.
 */
#include "cc/vyx/velisse/item/AlertHelpItem.h"

#include <gtest/gtest.h>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/ItemFixture.h"
#include "cc/vyx/velisse/support/Tables.h"
#include "vorn/data/DataManager.h"

using namespace cc::vyx::velisse;
using namespace cc::vyx::velisse::item;

namespace {

// Disposes the data manager after each test, so that the test without sys_help doesn't depend on
// which one ran before it.
class AlertHelpItemTest : public velisse_test::ItemFixture {
 protected:
  void TearDown() override {
    vorn::data::DataManager::dispose(true);
    ItemFixture::TearDown();
  }
};

}  // namespace

// The ids sort as numbers, so 3 comes before 20 and 100. "20" and "20.0" are equal and keep their
// table order, and the id that is no number goes last.
TEST_F(AlertHelpItemTest, PagesFollowTheNumericIdsAndEverySlashBreaksALine) {
  velisse_test::addTable(
      "sys_help", {"id", "text"},
      {{"100", "c"}, {"x", "last"}, {"20", "b/b"}, {"3", "a//a"}, {"20.0", "b2"}});
  EXPECT_EQ(AlertHelpItem::pageTexts(),
            (std::vector<std::string>{"a\n\na", "b\nb", "b2", "c", "last"}));
  auto help = std::make_shared<AlertHelpItem>();
  stage->addChild(help);
  ASSERT_EQ(help->pages().size(), 5u);
  EXPECT_EQ(help->slider()->count(), 5);
  EXPECT_EQ(help->dots()->count(), 5);
  EXPECT_EQ(help->dots()->x(),
            static_cast<int>((AlertHelpItem::WIDTH - help->dots()->width()) / 2));
  for (std::size_t i = 0; i < help->pages().size(); ++i) {
    const auto& page = help->pages()[i];
    EXPECT_EQ(page->x(), 20 + 500.0 * static_cast<double>(i));
    EXPECT_EQ(page->width(), AlertHelpItem::PAGE_TEXT_WIDTH);
    EXPECT_EQ(page->height(), AlertHelpItem::PAGE_TEXT_HEIGHT);
  }
  help->remove();
}

TEST_F(AlertHelpItemTest, WithoutTheTableOnlyTheFrameShows) {
  auto help = std::make_shared<AlertHelpItem>();
  stage->addChild(help);
  EXPECT_TRUE(help->pages().empty());
  EXPECT_EQ(help->slider()->count(), 0);
  EXPECT_EQ(help->dots()->count(), 0);
  EXPECT_TRUE(help->closeButton());
  help->remove();
}
