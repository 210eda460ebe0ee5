#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/Account.h"
#include "cc/vyx/velisse/support/Tables.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::data::Json;
using velisse_test::addTable;

namespace {

// Draws handed out in turn; the test fails when one more is asked for.
class Draws {
 public:
  explicit Draws(std::vector<double> values) : values_(values.begin(), values.end()) {
    Common::setRandom([this] {
      if (values_.empty()) {
        ADD_FAILURE() << "one draw too many";
        return 0.0;
      }
      double v = values_.front();
      values_.pop_front();
      return v;
    });
  }
  ~Draws() { Common::setRandom({}); }
  std::size_t left() const { return values_.size(); }

 private:
  std::deque<double> values_;
};

class CommonText : public velisse_test::AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    addTable("sys_npc", {"id", "name", "icon"},
             {{"10001", "经纪人", "p10001"}, {"1001", "小雪", "g1001"}, {"7", "", ""}});
  }
  static const cc::vyx::velisse::data::RoleDataPtr& role() { return user()->role(); }
  static void girls(const char* json) { role()->girls()->parse(Json::parse(json)); }
};

}  // namespace

TEST_F(CommonText, NamesFallBackToTheirPeople) {
  // No role name and no girl 1.
  EXPECT_EQ(Common::getText("{name} meets {gname1}"), "经纪人 meets 小雪");
  // A girl 1 without a name falls back too; another girl does not count.
  girls(R"([{"gf_id":2,"gf_name":"Other"},{"gf_id":1,"gf_name":""}])");
  EXPECT_EQ(Common::getText("{gname1}"), "小雪");

  role()->setName("Ann");
  role()->girls()->getGirl(1)->setName("Mia");
  EXPECT_EQ(Common::getText("{name}/{gname1}"), "Ann/Mia");
  // Only the first of each is replaced, and a name put in is not read again.
  EXPECT_EQ(Common::getText("{name}{name} {gname1}{gname1}"), "Ann{name} Mia{gname1}");
  EXPECT_EQ(Common::getText("{gname1} and {name}"), "Mia and Ann");
  role()->setName("{gname1}");
  EXPECT_EQ(Common::getText("{name}!"), "{gname1}!");
  EXPECT_EQ(Common::getText("{name} {gname1}"), "{gname1} Mia");
  role()->girls()->getGirl(1)->setName("{name}");
  EXPECT_EQ(Common::getText("{gname1} {name}"), "{name} {gname1}");
  EXPECT_EQ(Common::getText(""), "");
  EXPECT_EQ(Common::getText("no names"), "no names");
}

TEST_F(CommonText, WithoutThePeopleTableNamesAreEmpty) {
  vorn::data::DataManager::dispose(true);
  EXPECT_EQ(Common::getText("[{name}|{gname1}]"), "[|]");
  EXPECT_EQ(Common::getText2("[{name}|{gname1}]"), "[|]");
  EXPECT_EQ(Common::getName(10001), "");
  EXPECT_EQ(Common::getIcon(10001), "");
}

TEST_F(CommonText, NewsLinesCutEachNameToFourCharacters) {
  role()->setName("Alexander");
  girls(R"([{"gf_id":1,"gf_name":"美丽的小雪花"}])");
  EXPECT_EQ(Common::getText2("{name} & {gname1}"), "Alex & 美丽的小");
  // Counted in UTF-16 units: a character outside the basic plane takes two, and is never cut
  // in half.
  role()->setName(
      "ab\xF0\x9F\x98\x80"
      "cd");
  role()->girls()->getGirl(1)->setName("abc\xF0\x9F\x98\x80");
  EXPECT_EQ(Common::getText2("{name}|{gname1}"), "ab\xF0\x9F\x98\x80|abc");
  // Short names and the fallbacks stay whole.
  role()->setName("");
  role()->girls()->getGirl(1)->setName("Mia");
  EXPECT_EQ(Common::getText2("{name}|{gname1}"), "经纪人|Mia");
}

TEST_F(CommonText, SpeakersPeopleAndIcons) {
  role()->setName("");
  EXPECT_EQ(Common::getGfName(0), "");  // the role's own name, without a fallback
  role()->setName("Ann");
  girls(R"([{"gf_id":1,"gf_name":"Mia"},{"gf_id":3,"gf_name":"Zoe"}])");
  EXPECT_EQ(Common::getGfName(0), "Ann");
  EXPECT_EQ(Common::getGfName(3), "Zoe");
  EXPECT_EQ(Common::getGfName(2), "");
  EXPECT_EQ(Common::getName(1001), "小雪");
  EXPECT_EQ(Common::getIcon(1001), "g1001");
  EXPECT_EQ(Common::getName(7), "");
  EXPECT_EQ(Common::getIcon(999), "");
}

TEST_F(CommonText, RandomNamesDrawEachRowByTheWholePartOfTheDraw) {
  addTable("sys_first_name", {"id", "first_name"}, {{"1", "王"}, {"2", "李"}, {"3", "张"}});
  addTable("sys_name", {"id", "type", "name"},
           {{"1", "1", "伟"}, {"2", "0", "芳"}, {"3", "1", "强"}, {"4", "0", "娜"}});
  {
    Draws draws({0.0, 0.0, 0.999, 0.5, 0.34, 0.99});
    EXPECT_EQ(Common::getRandomNames(1, 3), (std::vector<std::string>{"王伟", "张强", "李强"}));
    EXPECT_EQ(draws.left(), 0u);
  }
  {
    Draws draws({0.4, 0.6});
    EXPECT_EQ(Common::getRandomNames(0), (std::vector<std::string>{"李娜"}));
  }
  {
    // Names may repeat.
    Draws draws({0.1, 0.1, 0.1, 0.1});
    EXPECT_EQ(Common::getRandomNames(0, 2), (std::vector<std::string>{"王芳", "王芳"}));
  }
  {
    // A source that strays out of [0, 1) still picks a row.
    Draws draws({1.0, -0.5});
    EXPECT_EQ(Common::getRandomNames(1), (std::vector<std::string>{"张伟"}));
  }
  Draws none({});
  EXPECT_TRUE(Common::getRandomNames(2, 10).empty());  // no names of that sex
  EXPECT_TRUE(Common::getRandomNames(1, 0).empty());
  vorn::data::DataManager::remove("sys_first_name");
  addTable("sys_first_name", {"id", "first_name"}, {});
  EXPECT_TRUE(Common::getRandomNames(1, 10).empty());
  vorn::data::DataManager::dispose(true);
  EXPECT_TRUE(Common::getRandomNames(1, 10).empty());
}

TEST_F(CommonText, WithoutAnInjectedSourceNamesStillComeFromTheTables) {
  addTable("sys_first_name", {"id", "first_name"}, {{"1", "王"}, {"2", "李"}});
  addTable("sys_name", {"id", "type", "name"}, {{"1", "1", "伟"}, {"2", "1", "强"}});
  auto names = Common::getRandomNames(1, 50);
  ASSERT_EQ(names.size(), 50u);
  for (const auto& name : names)
    EXPECT_TRUE(name == "王伟" || name == "王强" || name == "李伟" || name == "李强") << name;
  for (int i = 0; i < 1000; ++i) {
    double v = Common::random();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

TEST_F(CommonText, ConfiguredRandomValueDrawsFromTheSharedSource) {
  addTable("sys_tip", {"id", "group", "text"},
           {{"1", "a", "one"}, {"2", "b", "two"}, {"3", "a", "three"}, {"4", "a", "four"}});
  Draws draws({0.0, 0.5, 0.99});
  EXPECT_EQ(Common::getConfigRandomValue("sys_tip", "group", "a", "text"), "one");
  EXPECT_EQ(Common::getConfigRandomValue("sys_tip", "group", "a", "text"), "three");
  EXPECT_EQ(Common::getConfigRandomValue("sys_tip", "group", "a", "text"), "four");
  // Nothing to draw from takes no draw.
  EXPECT_EQ(Common::getConfigRandomValue("sys_tip", "group", "z", "text"), "");
  EXPECT_EQ(draws.left(), 0u);
}

TEST(CommonTextWidth, IdeographsCountTwiceAndNothingCountsBytes) {
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"小雪a", 5},
      {"一龥", 4},              // both ends of the range
      {"\xE4\xB7\xBF", 1},      // U+4DFF, just below it
      {"\xE9\xBE\xA6", 1},      // U+9FA6, just above it
      {"あア", 2},              // kana count once
      {"\xF0\x9F\x98\x80", 2},  // two UTF-16 units
      {"小雪小雪", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(Common::getStringbit(c.text), c.width) << c.text;
}

TEST(CommonTextFilter, RefusedWordsGoWhereverTheyAre) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"钓鱼岛", ""},
      {"a钓鱼岛b钓鱼岛c", "abc"},
      {"尖阁列岛x尖阁列岛", "x"},
      {"钓鱼", "钓鱼"},
      {"钓钓鱼岛鱼岛", ""},    // removing one joins another
      {"钓尖阁列岛鱼岛", ""},  // removing the second word joins the first
      {"小雪", "小雪"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Common::getFilter(c.in), c.out) << c.in;
}

TEST(CommonShuffle, EachDrawMovesAnEntryOfThePrefixToTheEnd) {
  const std::vector<int> input{1, 2, 3, 4};
  {
    Draws draws({0.0, 0.0, 0.0, 0.0});
    // Always the first: the order comes out unchanged.
    EXPECT_EQ(Common::vectorRandom(input), input);
  }
  {
    // k = 4 picks index 3 (4), k = 3 index 1 (2), k = 2 index 1 (3), k = 1 index 0 (1).
    Draws draws({0.99, 0.5, 0.5, 0.0});
    EXPECT_EQ(Common::vectorRandom(input), (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(draws.left(), 0u);
  }
  EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4}));
  Draws none({});
  EXPECT_TRUE(Common::vectorRandom(std::vector<std::string>{}).empty());
}

TEST(CommonShuffle, EveryOrderOfThreeComesOut) {
  Common::setRandom({});
  std::vector<std::vector<int>> seen;
  for (int i = 0; i < 600 && seen.size() < 6; ++i) {
    auto order = Common::vectorRandom(std::vector<int>{1, 2, 3});
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    if (std::find(seen.begin(), seen.end(), order) == seen.end()) seen.push_back(order);
  }
  EXPECT_EQ(seen.size(), 6u);
}
