/*
 * Drives the two name popups and the name field they share through text, focus and click events
 * sent straight to the widgets. The field keeps the text it shows apart from the name it holds,
 * and a confirm sends the held one. Requests go to a local test server, whose log is read back
 * through sent() once nothing is in flight. Random names, tips and prices come from in-memory
 * tables, which have to be added before the popup is built.
 */
#include <gtest/gtest.h>

#include <map>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/naming/AlertEditName.h"
#include "cc/vyx/velisse/item/naming/AlertNameTip.h"
#include "cc/vyx/velisse/support/ItemFixture.h"
#include "cc/vyx/velisse/support/Shell.h"
#include "cc/vyx/velisse/support/Tables.h"
#include "platform/core/JsonObject.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TextEvent.h"
#include "support/TestServer.h"
#include "vorn/data/DataManager.h"
#include "vorn/net/HttpRequest.h"

using namespace cc::vyx::velisse;
using namespace cc::vyx::velisse::item;

namespace {

// Callers type into an emptied field, so typed is also the field's whole text after the change.
// Going through the event matters: setText changes what is shown but leaves the held name as it
// was.
void typeInto(Text& text, const std::string& typed) {
  platform::TextEvent event(platform::TextEvent::TEXT_INPUT, typed);
  text.dispatchEvent(event);
}

class NamingDialogs : public velisse_test::ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    Common::resetSettings();
    vorn::system::System::setLanguage("zh-CN");
    navigator_ = std::make_shared<velisse_test::FakeNavigator>();
    Command::setNavigator(navigator_);
    ASSERT_TRUE(server_.running());
    Common::server = server_.url("/");
  }
  void TearDown() override {
    // Lets open requests end before the navigator, the protocol and the tables go, so that no late
    // reply meets a half-dismantled setup.
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    Command::setNavigator({});
    Command::dispose();
    vorn::data::DataManager::dispose(true);
    Common::resetSettings();
    ItemFixture::TearDown();
  }
  // Returns the fields of every request since the test began, not just those since the last call.
  // A field name sent twice keeps its last value.
  std::vector<std::map<std::string, std::string>> sent() {
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : server_.requests()) {
      std::map<std::string, std::string> fields;
      for (const auto& f : r["fields"]) fields[f[0]] = f[1];
      out.push_back(fields);
    }
    return out;
  }
  static platform::Value target(int fun, int gfId) {
    return std::make_shared<platform::JsonObject>(nlohmann::json{{"fun", fun}, {"gfId", gfId}});
  }

  std::shared_ptr<velisse_test::FakeNavigator> navigator_;
  testsupport::TestServer server_;
};

}  // namespace

TEST_F(NamingDialogs, TheFieldHoldsFilteredNamesThatFitAndPutsBackOnesThatDoNot) {
  NameField name;
  // An ideograph counts 2 and a half-width character 1, with 8 as the limit, measured after the
  // filter: 钓鱼岛小王 would count 10, but the remaining 小王 counts 4. In 钓鱼钓鱼岛岛, removing the inner
  // word joins the outer pieces into the same word, which must go too.
  const struct {
    const char* typed;  // the field's whole text after the change
    const char* held;
    const char* shown;
  } cases[] = {
      {"王小ab12", "王小ab12", "王小ab12"},
      {"王小ab123", "王小ab12", "王小ab12"},  // width 9: the field goes back
      {"abcd1234", "abcd1234", "abcd1234"},
      {"王小明李", "王小明李", "王小明李"},
      {"王小明李四", "王小明李", "王小明李"},
      {"钓鱼岛小王", "小王", "钓鱼岛小王"},  // held without the word, shown as typed
      {"钓鱼钓鱼岛岛", "", "钓鱼钓鱼岛岛"},  // nothing but filtered words
  };
  for (const auto& c : cases) {
    // Clearing by setText keeps the name held from the previous case, so the order of the cases
    // matters: 王小ab123 is turned down and the field returns to 王小ab12, held since the case before.
    // 王小明李四 counts 10 and falls back to 王小明李 the same way.
    name.text()->setText("");
    typeInto(*name.text(), c.typed);
    EXPECT_EQ(name.held(), c.held) << c.typed;
    EXPECT_EQ(name.text()->text(), c.shown) << c.typed;
  }
  // The typing rule: eight characters at most, nothing beyond the common ideographs and
  // half-width letters and digits.
  EXPECT_EQ(name.text()->maxLength(), NameField::MAX_CHARS);
  name.text()->setText("");
  typeInto(*name.text(), "ａ㐀!a");
  EXPECT_EQ(name.text()->text(), "a");
}

TEST_F(NamingDialogs, RandomNamesShowAtBuildAndANewBatchIsDrawnAfterTheTenth) {
  // One surname and one given name per type leave the random draw a single outcome, so exact names
  // can be expected.
  velisse_test::addTable("sys_first_name", {"id", "first_name"}, {{"1", "王"}});
  velisse_test::addTable("sys_name", {"id", "type", "name"}, {{"1", "1", "伟"}, {"2", "0", "芳"}});
  auto box = AlertNameTip::show("text", target(1, 0), "T", -1);
  stage->addChild(box);
  EXPECT_EQ(box->name().held(), "王伟");
  EXPECT_EQ(box->name().text()->text(), "王伟");
  // Twelve refreshes run past a batch of ten, so the name must survive the drawing of a second
  // batch.
  for (int i = 0; i < 12; ++i) box->refresh();
  EXPECT_EQ(box->name().held(), "王伟");
  box->remove();

  auto girl = AlertNameTip::show("text", target(2, 1), "T", -1);
  stage->addChild(girl);
  EXPECT_EQ(girl->name().held(), "王芳");
  girl->remove();

  // With the tables gone there is nothing to draw from; building and refreshing must both cope and
  // leave the name empty.
  vorn::data::DataManager::dispose(true);
  auto empty = AlertNameTip::show("text", target(1, 0), "T", -1);
  stage->addChild(empty);
  EXPECT_EQ(empty->name().held(), "");
  empty->refresh();
  EXPECT_EQ(empty->name().text()->text(), "");
  empty->remove();
}

TEST_F(NamingDialogs, OkSendsTheHeldNameForItsTargetOrAsksForOne) {
  // This test adds no name tables, so the popup starts without a random name and the empty case
  // can be tried first.
  auto box = AlertNameTip::show("text", target(2, 1), "T", -1);
  stage->addChild(box);
  ASSERT_EQ(box->name().held(), "");
  // Focus with no name held empties the field in the typing colour.
  box->name().text()->setText("x");
  platform::FocusEvent focus(platform::FocusEvent::FOCUS_IN);
  box->name().text()->dispatchEvent(focus);
  EXPECT_EQ(box->name().text()->text(), "");
  box->confirm();
  EXPECT_FALSE(box->closed());
  EXPECT_TRUE(sent().empty());

  typeInto(*box->name().text(), "小雪ab");
  box->name().text()->setText("小雪abcdefg");  // the field, not the held name, changed by code
  box->confirm();
  EXPECT_TRUE(box->closed());
  auto requests = sent();
  // sent() covers the whole test, so a single request also confirms that the refused confirm sent
  // none.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["m"], Command::methodOf(Command::INIT_NAME_KEY));
  EXPECT_EQ(requests[0]["gfId"], "1");
  EXPECT_EQ(requests[0]["name"], "小雪ab");
}

TEST_F(NamingDialogs, RenameOpensOnTheGirlTabAndSendsTheHeldNameForTheCurrentTab) {
  velisse_test::addTable(
      "ui", {"id", "value"},
      {{"EDIT_NAME_TIP1", "a\\nb\\nc"}, {"EDIT_NAME_TIP2", "me"}, {"EDIT_NAME_TIP3", "girl"}});
  auto box = AlertEditName::show(-1);
  stage->addChild(box);
  EXPECT_EQ(box->tab(), AlertEditName::GIRL);
  EXPECT_EQ(box->name().text()->text(), "girl");
  EXPECT_EQ(box->name().held(), "");
  // The table holds a backslash and an n as two characters. The first such pair becomes a line
  // break, the second stays as written.
  EXPECT_EQ(box->tipText()->text(), "a\nb\\nc");
  box->confirm();  // the placeholder is never a name
  EXPECT_FALSE(box->closed());

  platform::FocusEvent focus(platform::FocusEvent::FOCUS_IN);
  box->name().text()->dispatchEvent(focus);
  EXPECT_EQ(box->name().text()->text(), "");
  typeInto(*box->name().text(), "小雪");
  platform::MouseEvent click(platform::MouseEvent::CLICK);
  box->girlTab()->dispatchEvent(click);  // the current tab ignores clicks
  EXPECT_EQ(box->name().held(), "小雪");
  // A tab change drops the held name along with what the field showed.
  box->selectTab(AlertEditName::PLAYER);
  EXPECT_EQ(box->name().text()->text(), "me");
  EXPECT_EQ(box->name().held(), "");
  box->name().text()->dispatchEvent(focus);
  typeInto(*box->name().text(), "阿明");
  box->confirm();
  EXPECT_TRUE(box->closed());
  auto requests = sent();
  ASSERT_EQ(requests.size(), 1u);
  // The player tab is sent as gfId 0, with the name typed after the switch and not 小雪 from the
  // girl tab.
  EXPECT_EQ(requests[0]["gfId"], "0");
  EXPECT_EQ(requests[0]["name"], "阿明");
}

TEST_F(NamingDialogs, OnlyTheRenameCostsGoldShowsAndEachCurrencysFirstPairWins) {
  // A cell lists currency:amount pairs, and currency 2 makes the chip. In 3:5,2:70,2:20 its first
  // pair gives -70; the later 20 is neither added nor used instead. Malformed parts such as x or a
  // bare colon are passed over.
  const struct {
    const char* cell;
    const char* chip;  // nullptr: no chip
  } cases[] = {{"3:5,2:70,2:20", "-70"}, {"2:100", "-100"}, {"1:50", nullptr},
               {"0", nullptr},           {"", nullptr},     {"x,2:9,:", "-9"}};
  for (const auto& c : cases) {
    vorn::data::DataManager::dispose(true);
    velisse_test::addTable("sys_role", {"id", "change_name_cost"}, {{"1", c.cell}});
    auto box = AlertEditName::show(-1);
    stage->addChild(box);
    if (c.chip) {
      ASSERT_TRUE(box->costChip()) << c.cell;
      ASSERT_TRUE(box->costChip()->text()) << c.cell;
      EXPECT_EQ(box->costChip()->text()->text(), c.chip) << c.cell;
      // The chip is centred as a whole, so its middle is compared with the popup's middle, to
      // within one unit.
      EXPECT_NEAR(box->costChip()->x() + box->costChip()->width() / 2, AlertEditName::WIDTH / 2.0,
                  1)
          << c.cell;
    } else {
      EXPECT_FALSE(box->costChip()) << c.cell;
    }
    box->remove();
  }
}
