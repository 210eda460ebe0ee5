/*
 * Checks how delimited text becomes records, from line ends and headers to nested cells and
 * lookups by table name. A table gets its separators and start row first and its text afterwards;
 * parsing takes the column keys from the start row, unless they were given beforehand, and keys
 * each later row by its first cell. Records are ArrayLists, so an empty cell is stored but reads
 * as null through get. The static lookups go through the process-wide DataManager registry, which
 * the fixture empties around each test.
 */
#include "vorn/data/Config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vorn/data/DataManager.h"

using platform::Value;
using vorn::data::ArrayList;
using vorn::data::Config;
using vorn::data::DataManager;

namespace {

// A table as the start-up loader builds one.
std::shared_ptr<Config> table(std::string_view text) {
  auto config = std::make_shared<Config>();
  config->setParseLayer("\t");
  // Row 0 is a comment line, so the header is row 1 and the data begins at row 2.
  config->setParseStartRow(1);
  config->loadData(text, true);
  return config;
}

std::vector<std::string> ids(const Config& config) {
  return config.getAllObject()->keys();
}

class ConfigTest : public ::testing::Test {
 protected:
  // The first registration under a name wins, so a table left by another test would block the one
  // added here.
  void SetUp() override { DataManager::dispose(true); }
  void TearDown() override { DataManager::dispose(true); }
};

}  // namespace

TEST_F(ConfigTest, RowsAreRecordsKeyedByTheirFirstCell) {
  // The final line end leaves an empty last row; with one cell against three columns it is
  // dropped.
  auto ui = table("comment row\nid\ttext\tnote\nTIP\tTip\t\nOK\tOkay\tn\n");
  EXPECT_TRUE(ui->isLoad());
  EXPECT_EQ(ids(*ui), (std::vector<std::string>{"TIP", "OK"}));
  auto tip = ui->getSObject("TIP");
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->get("id"), Value("TIP"));
  EXPECT_EQ(tip->get("text"), Value("Tip"));
  // An empty cell reads as nothing through get and as "" directly.
  EXPECT_TRUE(tip->get("note").isNull());
  EXPECT_EQ(tip->raw("note"), Value(""));
  EXPECT_TRUE(tip->raw("absent").isNull());
}

TEST_F(ConfigTest, LineEndsGiveTheSameRecords) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"LF", "x\nid\tv\n1\ta\n2\tb"},
      {"CR LF", "x\r\nid\tv\r\n1\ta\r\n2\tb\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = table(c.text);
    EXPECT_EQ(ids(*t), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(t->getSObject("2")->get("v"), Value("b"));
  }
}

TEST_F(ConfigTest, CrLfTextKeepsALoneLfInsideTheRow) {
  auto t = table("x\r\nid\tv\tw\r\n1\tline\nbreak\tz\r\n2\ta\nb\r\n");
  // Row 1 keeps its LF in the cell; row 2 has two cells once the LF no longer splits it.
  EXPECT_EQ(ids(*t), std::vector<std::string>{"1"});
  EXPECT_EQ(t->getSObject("1")->get("v"), Value("line\nbreak"));
}

TEST_F(ConfigTest, LfTextKeepsCarriageReturnsInCells) {
  auto t = table("x\nid\tv\n1\ta\rb\n");
  ASSERT_TRUE(t->getSObject("1"));
  EXPECT_EQ(t->getSObject("1")->get("v"), Value("a\rb"));
}

TEST_F(ConfigTest, RowsWhoseCellCountDiffersAreSkipped) {
  // The header has three columns. The row "short" has two cells, "long" has four because its
  // trailing tab opens another, and "ok" has three with the last one empty.
  auto t = table("x\nid\ta\tb\nshort\t1\nlong\t1\t2\t\nok\t1\t\n\n");
  EXPECT_EQ(ids(*t), std::vector<std::string>{"ok"});
  EXPECT_TRUE(t->getSObject("ok")->get("b").isNull());
}

TEST_F(ConfigTest, SingleColumnTableKeepsTheTrailingEmptyLineUnderTheEmptyId) {
  auto t = table("x\nid\n1\n2\n");
  // With a single column the empty last line has the right cell count, so it is kept. Its id is
  // the empty key, which keys lists but no lookup finds.
  EXPECT_EQ(ids(*t), (std::vector<std::string>{"1", "2", ""}));
  EXPECT_FALSE(t->getSObject(""));
}

TEST_F(ConfigTest, RepeatedIdKeepsTheFirstRow) {
  auto t = table("x\nid\tv\n7\tfirst\n7\tsecond\n");
  EXPECT_EQ(t->getSObject("7")->get("v"), Value("first"));
  // The number 7 finds the row whose id is the text "7".
  EXPECT_EQ(t->getObject(7)->get("v"), Value("first"));
  EXPECT_EQ(t->getAllObject()->length(), 1u);
}

TEST_F(ConfigTest, RepeatedHeaderKeyKeepsTheFirstNonEmptyCell) {
  auto t = table("x\nid\tk\tk\n1\t\tlater\n2\tearly\tlater\n");
  // In row 1 the first k is empty and so not live, which lets the second cell replace it; in row 2
  // "early" is live and blocks "later".
  EXPECT_EQ(t->getSObject("1")->get("k"), Value("later"));
  EXPECT_EQ(t->getSObject("2")->get("k"), Value("early"));
}

TEST_F(ConfigTest, EmptyTextFailsAndDispatchesNothing) {
  auto config = std::make_shared<Config>();
  config->setParseLayer("\t");
  int parsed = 0;
  config->addEventListener(Config::CONF_PARSE,
                           platform::makeListener([&](platform::Event&) { ++parsed; }));
  config->loadData("", true);
  EXPECT_FALSE(config->isLoad());
  EXPECT_EQ(parsed, 0);
  // The same object can be loaded after a failure, and only this successful parse raises the event
  // count.
  config->loadData("x\nid\n", true);
  EXPECT_TRUE(config->isLoad());
  EXPECT_EQ(parsed, 1);
}

TEST_F(ConfigTest, LoadWithoutParsingOnlyMarksLoaded) {
  auto config = std::make_shared<Config>();
  config->setParseLayer("\t");
  config->loadData("x\nid\n1\n", false);
  EXPECT_TRUE(config->isLoad());
  // Being loaded therefore does not mean that there are records.
  EXPECT_EQ(config->getAllObject()->length(), 0u);
}

TEST_F(ConfigTest, TableWithoutDataRowsIsEmptyButRegistered) {
  for (const char* text : {"x\nid\tv", "x", "x\nid\tv\n"}) {
    SCOPED_TRACE(text);
    // Frees the name "empty" again; without this the add below would be refused from the second
    // pass on.
    DataManager::dispose(true);
    auto t = table(text);
    EXPECT_TRUE(t->getAllObject()->isEmpty());
    EXPECT_TRUE(DataManager::add("empty", t));
    // Compares pointers: the lookup by name hands out the table's own list, not a copy.
    EXPECT_EQ(Config::getAllObject("empty"), t->getAllObject());
  }
}

TEST_F(ConfigTest, SecondTextUsesTheFirstHeaderAndStartsBelowIt) {
  auto t = table("x\nid\tv\n1\ta\n");
  // Reading the header moved the start row from 1 to 2. The next text therefore loses its first
  // two lines, whatever they hold, and its row 1 is refused because that id is already live.
  EXPECT_EQ(t->startRow(), 2u);
  t->loadData("ignored\nignored too\n2\tb\n1\tagain\n", true);
  EXPECT_EQ(ids(*t), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(t->getSObject("1")->get("v"), Value("a"));
}

TEST_F(ConfigTest, GivenColumnKeysStartAtTheStartRow) {
  auto config = std::make_shared<Config>();
  config->setParseLayer("\t");
  // With the keys given, no header is read and the start row itself is the first data row.
  config->setAttribute("id,v", ",");
  config->setParseStartRow(1);
  config->loadData("skipped\n1\ta\n", true);
  EXPECT_EQ(config->getSObject("1")->get("v"), Value("a"));
}

TEST_F(ConfigTest, DeeperLayersNestItems) {
  auto config = std::make_shared<Config>();
  // The second argument separates the layers: tabs split cells, commas split items and colons
  // split the parts of an item. So "1:10,2:20" becomes two items, the second holding "2" and "20",
  // while "plain" has nothing to split and stays text.
  config->setParseLayer("\t|,|:", "|");
  config->setParseStartRow(1);
  config->loadData("x\nid\treward\n1\t1:10,2:20\n2\tplain\n", true);
  auto reward = config->getSObject("1")->get("reward").as<ArrayList>();
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->keys(), (std::vector<std::string>{"item0", "item1"}));
  auto second = reward->get("item1").as<ArrayList>();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->get("item0"), Value("2"));
  EXPECT_EQ(second->get("item1"), Value("20"));
  EXPECT_EQ(config->getSObject("2")->get("reward"), Value("plain"));

  DataManager::add("nest", config);
  // The lookup returns text, so a nested cell gives the list's summary.
  EXPECT_EQ(Config::getValue("nest", "1", "reward"), "[List, length=2]");
}

TEST_F(ConfigTest, ParseDatasDropsOnlyARealByteOrderMark) {
  auto withMark = std::make_shared<Config>();
  withMark->setParseLayer("\t");
  withMark->parseDatas(std::string_view("\xEF\xBB\xBFid\tv\n1\ta\n"), true);
  // A mark left in place would become part of the first column key, and id would not be found.
  EXPECT_EQ(withMark->attributes(), (std::vector<std::string>{"id", "v"}));

  auto without = std::make_shared<Config>();
  without->setParseLayer("\t");
  without->parseDatas(std::string_view("id\tv\n1\ta\n"), true);
  EXPECT_EQ(without->attributes(), (std::vector<std::string>{"id", "v"}));

  auto nothing = std::make_shared<Config>();
  nothing->parseDatas(std::string_view(), true);
  EXPECT_FALSE(nothing->isLoad());
}

TEST_F(ConfigTest, ListObjectMatchesExactTextAndNeverAnEmptyCell) {
  auto t = table("x\nid\ttype\n1\ta\n2\tb\n3\ta\n4\t\n");
  auto as = t->getListObject("type", "a");
  ASSERT_TRUE(as);
  EXPECT_EQ(as->keys(), (std::vector<std::string>{"1", "3"}));
  // Row 4 has an empty type, yet asking for empty text does not match it. No match gives a null
  // pointer, not an empty list.
  EXPECT_FALSE(t->getListObject("type", ""));
  EXPECT_FALSE(t->getListObject("type", "c"));
  EXPECT_FALSE(t->getListObject("missing", "a"));
}

TEST_F(ConfigTest, RegistryLookupsReadEmptyTextForAnythingMissing) {
  DataManager::add("ui", table("x\nid\ttext\nTIP\tTip\nBLANK\t\n"));
  EXPECT_EQ(Config::getValue("ui", "TIP", "text"), "Tip");
  // An existing empty cell reads the same here as a missing row, column or table; getObject can
  // tell whether the row exists.
  EXPECT_EQ(Config::getValue("ui", "BLANK", "text"), "");
  EXPECT_EQ(Config::getValue("ui", "NOPE", "text"), "");
  EXPECT_EQ(Config::getValue("ui", "TIP", "nope"), "");
  EXPECT_EQ(Config::getValue("nope", "TIP", "text"), "");
  EXPECT_TRUE(Config::getObject("ui", "TIP"));
  EXPECT_FALSE(Config::getObject("nope", "TIP"));
  EXPECT_FALSE(Config::getAllObject("nope"));
}

TEST_F(ConfigTest, SplitRule) {
  using V = std::vector<std::string_view>;
  // Empty text still yields one empty piece. Separators at the ends count too, so the three commas
  // in ",a,," give four pieces.
  EXPECT_EQ(Config::split("", ","), V{""});
  EXPECT_EQ(Config::split("a,b", ""), V{"a,b"});
  EXPECT_EQ(Config::split("ab", ","), V{"ab"});
  EXPECT_EQ(Config::split(",a,,", ","), (V{"", "a", "", ""}));
}

TEST_F(ConfigTest, DisposeEmptiesTheRecords) {
  auto t = table("x\nid\n1\n");
  auto records = t->getAllObject();
  t->dispose();
  // Dispose empties the list itself, so a caller that fetched the records earlier loses them too.
  EXPECT_TRUE(records->isEmpty());
  EXPECT_TRUE(t->attributes().empty());
}

TEST_F(ConfigTest, NegativeStartRowCountsAsZero) {
  auto config = std::make_shared<Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(-4);
  // The start row -4 acts as 0, which makes the first line the header.
  config->loadData("id\tv\n1\ta", true);
  EXPECT_EQ(config->getSObject("1")->get("v"), Value("a"));
}
