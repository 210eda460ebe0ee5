/*
 * Walks the navigator through sequences of requests and checks the rules that pick the next id, by
 * comparing current(), history() and the class names of the open root and popup. These can move
 * apart: an id may become current without opening anything or joining the history, and a back step
 * may skip entries or lead to an id that was not in the history. toStart() and toGame() bring a
 * test to a known place first. Job, date, bag and task data on the role steer some back rules, so
 * a test sets them before the request they should affect.
 */
#include "cc/vyx/velisse/Navigator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/StandIns.h"
#include "vorn/display/Sprite.h"
#include "vorn/utils/ClassRegistry.h"

namespace {

using cc::vyx::velisse::Navigator;
using velisse_test::ScreensTest;
using Ids = std::vector<int>;

class NavigatorTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The navigator's side is checked against a stand-in of the main screen, which writes down
    // what it is told.
    velisse_test::StandIns::registerRoot("MainUI");
  }
};

// The constructor refuses a second object while the shared one exists, and the failed attempt must
// leave the first one in place.
TEST_F(NavigatorTest, OneInstanceMadeOnFirstUseAndInstalledForTheProtocol) {
  auto first = Navigator::getInstance();
  EXPECT_EQ(first, Navigator::getInstance());
  EXPECT_EQ(first->current(), Navigator::INIT);
  EXPECT_TRUE(first->history().empty());
  // The first getInstance() also sets Command's navigator hook, so the protocol side has it
  // without a call of its own.
  EXPECT_NE(cc::vyx::velisse::Command::navigator(), nullptr);
  try {
    auto second = std::make_shared<Navigator>();
    // FAIL() returns from the test and throws nothing, so the handler below cannot swallow it.
    FAIL() << "a second navigator was made";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Navigator only");
  }
  EXPECT_EQ(Navigator::getInstance(), first);
}

TEST_F(NavigatorTest, StartWalkFollowsTheStandInsFrameByFrame) {
  // A flow without an id takes the next start-up step. After that the screens ask for their
  // successors themselves, one in each frame.
  Navigator::flow();
  EXPECT_EQ(nav()->current(), Navigator::UPDATE);
  EXPECT_EQ(rootName(), "UpdateUI");
  EXPECT_EQ(nav()->history(), Ids{Navigator::UPDATE});
  frame();
  EXPECT_EQ(rootName(), "LoadUI");
  frame();
  EXPECT_EQ(rootName(), "QuickLoginUI");
  EXPECT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
  // One entry after three screens: the start-up ids do not pile up, so there is no way back to the
  // update or loading screen.
  EXPECT_EQ(nav()->history(), Ids{Navigator::LOGIN_QUICK});
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(nav()->current(), Navigator::LOGIN_QUICK) << "the start screen waits for the player";
  // One root at a time: every start-up screen went before the next came.
  EXPECT_EQ(root->application()->numChildren(), 1);
}

TEST_F(NavigatorTest, NduoBuildStartsWithTheLogo) {
  // The platform name is shared static state and picks the first screen, so it has to be set
  // before the first flow.
  cc::vyx::velisse::Common::platformName = "Nduo";
  Navigator::flow(Navigator::GAME);  // the start-up rules ignore the request
  EXPECT_EQ(nav()->current(), Navigator::LOGO);
  EXPECT_EQ(rootName(), "LogoUI");
}

TEST_F(NavigatorTest, RequestForTheCurrentIdDoesNothing) {
  toStart();
  auto screen = nav()->ui();
  Navigator::flow(Navigator::LOGIN_QUICK);
  // The same object, not merely the same class: a repeated request must not rebuild the screen.
  EXPECT_EQ(nav()->ui(), screen);
  // Back from the start screen makes 257 current, which shows nothing; a second back is then a
  // request for the current id.
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::CMD_BACK);
  EXPECT_EQ(nav()->ui(), screen);
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::CMD_BACK);
  // Making CMD_BACK current leaves no trace in the history, so the start screen is still its one
  // entry.
  EXPECT_EQ(nav()->history(), Ids{Navigator::LOGIN_QUICK});
}

TEST_F(NavigatorTest, RequestForAnEarlierIdStepsBackToIt) {
  toGame();
  Navigator::flow(Navigator::GAME_INFO_BAG);
  // Kept until the end of the test, so that a new popup cannot get the old one's address and pass
  // for it.
  auto bag = nav()->alert();
  Navigator::flow(Navigator::GAME_INFO_PROP);
  Navigator::flow(Navigator::GAME_INFO_PROPUP);
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_INFO_BAG,
                                   Navigator::GAME_INFO_PROP, Navigator::GAME_INFO_PROPUP}));
  Navigator::flow(Navigator::GAME_INFO_BAG);
  EXPECT_EQ(nav()->current(), Navigator::GAME_INFO_BAG);
  // The id is found at index 1 and everything after it is cut off, here GAME_INFO_PROP and
  // GAME_INFO_PROPUP.
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_INFO_BAG}));
  EXPECT_EQ(popupName(), "AlertBagItem");
  EXPECT_NE(nav()->alert(), bag) << "a replaced popup is made anew";
}

// The search for an earlier id leaves out the last history entry. If that entry counted, a request
// for it from an unpushed story would turn into a back step and follow the story's own back rule.
TEST_F(NavigatorTest, IdHeldOnlyByTheLastEntryIsAForwardRequest) {
  toGame();
  Navigator::flow(Navigator::GAME_STUDY_STORY);  // opens without a push
  Navigator::flow(Navigator::GAME_SHOP);
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_SHOP}));
  Navigator::flow(Navigator::GAME_INFO_STORY);  // no push: GAME_SHOP stays last
  ASSERT_EQ(nav()->current(), Navigator::GAME_INFO_STORY);
  Navigator::flow(Navigator::GAME_SHOP);
  EXPECT_EQ(nav()->current(), Navigator::GAME_SHOP);
  EXPECT_EQ(popupName(), "AlertShopItem");
  // The forward request finds GAME_SHOP already last and does not add it again, so the history has
  // no pair of equal neighbours.
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_SHOP}));
}

TEST_F(NavigatorTest, WorkResultStepsBackToTheJobBoardOnlyWithoutAJobUnderWay) {
  for (int state : {1, 2}) {
    SCOPED_TRACE(state);
    // Both rounds need their own navigator; the history of the first would otherwise change where
    // the second one's steps lead.
    Navigator::dispose();
    toGame();
    Navigator::flow(Navigator::GAME_WORK);
    Navigator::flow(Navigator::GAME_WORKING);
    Navigator::flow(Navigator::GAME_WORK_RESULT);
    ASSERT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_WORK, Navigator::GAME_WORKING,
                                     Navigator::GAME_WORK_RESULT}));
    // The back rule reads the job state when the step is made, so setting it after the three
    // popups have opened still decides the target.
    role()->job()->parse({{"state", state}});
    Navigator::flow(Navigator::CMD_BACK);
    if (state == 1) {
      // State 1 skips GAME_WORKING, which would be one step back, and cuts the four entries to
      // two. State 2 goes on to the main screen and leaves one.
      EXPECT_EQ(nav()->current(), Navigator::GAME_WORK);
      EXPECT_EQ(popupName(), "AlertWorkItem");
      EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_WORK}));
    } else {
      EXPECT_EQ(nav()->current(), Navigator::GAME);
      EXPECT_EQ(popupName(), "");
      EXPECT_EQ(nav()->history(), Ids{Navigator::GAME});
    }
    settle();
  }
}

// A found id merely turns the request into a back step; the target comes from the rule of the id
// being left. With job state 1 the result leads to GAME_WORK at index 1, although GAME_WORKING at
// index 2 was asked for.
TEST_F(NavigatorTest, AFoundIdFollowsTheCurrentIdsOwnBackRule) {
  toGame();
  role()->job()->parse({{"state", 1}});
  Navigator::flow(Navigator::GAME_WORK);
  Navigator::flow(Navigator::GAME_WORKING);
  Navigator::flow(Navigator::GAME_WORK_RESULT);
  // GAME_WORKING is found, so the request becomes a back step; the result's rule leads past it.
  Navigator::flow(Navigator::GAME_WORKING);
  EXPECT_EQ(nav()->current(), Navigator::GAME_WORK);
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_WORK}));
}

TEST_F(NavigatorTest, TaskPlotAfterLoginStepsBackToTheMainScreen) {
  // The tutorial with a plot of one row, so that its player stays open.
  velisse_test::addTable("sys_task", {"id", "name", "start_plot"}, {{"1", "First", "p1"}});
  velisse_test::addTable("sys_story", {"id", "text", "nextid"}, {{"p1", "hello", "0"}});
  role()->tasks()->parse({{"list", {{{"id", 1}, {"state", 1}}}}});
  toStart();
  Navigator::flow(Navigator::GAME_TASKING);
  // The popup was opened over the start screen, so GAME is in no entry and the back step cannot
  // find it by going through the history.
  EXPECT_EQ(nav()->history(), (Ids{Navigator::LOGIN_QUICK, Navigator::GAME_TASKING}));
  EXPECT_EQ(rootName(), "QuickLoginUI");
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  // The return has to make the main screen, since there was none beneath the popup.
  EXPECT_EQ(rootName(), "MainUI");
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(nav()->history(), Ids{Navigator::GAME}) << "an emptied history restarts at GAME";
}

TEST_F(NavigatorTest, DateUnderWayKeepsTheBackStepOffTheDateList) {
  toGame();
  Navigator::flow(Navigator::GAME_DATE);
  Navigator::flow(Navigator::GAME_DATEING);
  // Set once both popups are open. One step back would be GAME_DATE; with a date in the data the
  // step goes past it to GAME.
  role()->date()->parse({{"id", 5}});
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(nav()->history(), Ids{Navigator::GAME});
}

// Here a back request opens something new: GAME_INFO is in no entry and is a root, so the popup
// closes, the root changes and the bag's entry is dropped.
TEST_F(NavigatorTest, ReplaceBackWithNothingSelectedOpensTheGirlInfoScreen) {
  toGame();
  Navigator::flow(Navigator::GAME_INFO_BAG);
  Navigator::flow(Navigator::GAME_INFO_REPLACE);
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::GAME_INFO);
  EXPECT_EQ(rootName(), "InfoUI");
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_INFO}));
}

TEST_F(NavigatorTest, ReplaceBackWithASelectionIsOneStep) {
  toGame();
  Navigator::flow(Navigator::GAME_INFO_BAG);
  Navigator::flow(Navigator::GAME_INFO_REPLACE);
  // An empty PropData will do: it is having a selection at all that turns the rule into a single
  // step.
  role()->bag()->setCurrent(std::make_shared<cc::vyx::velisse::data::PropData>());
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::GAME_INFO_BAG);
  EXPECT_EQ(popupName(), "AlertBagItem");
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_INFO_BAG}));
}

TEST_F(NavigatorTest, OneStepBackUnderTwoEntriesChangesNothing) {
  toGame();
  Navigator::flow(Navigator::GAME_INFO_STORY);  // replace without push: history stays GAME
  auto story = nav()->alert();
  Navigator::flow(Navigator::CMD_BACK);
  // The step is dropped as a whole: CMD_BACK does not become current here, unlike on the start
  // screen, and the story stays open.
  EXPECT_EQ(nav()->current(), Navigator::GAME_INFO_STORY);
  EXPECT_EQ(nav()->alert(), story);
  EXPECT_EQ(nav()->history(), Ids{Navigator::GAME});
}

TEST_F(NavigatorTest, BackWhileOnTheMainScreenClosesThePopupAndResetsTheHistory) {
  toGame();
  // Taken before the popups open, so the test can tell that the return reuses this screen and does
  // not make another.
  auto main = rootStandIn();
  Navigator::flow(Navigator::GAME_SHOP);
  EXPECT_EQ(main->calls().back(), "hide");
  // A popup that closes itself without a flow leaves GAME_SHOP current.
  Navigator::flow(Navigator::GAME_BUY);
  ASSERT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_SHOP, Navigator::GAME_BUY}));
  Navigator::flow(Navigator::GAME);
  EXPECT_EQ(nav()->ui(), main) << "the return keeps the main screen";
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(nav()->history(), Ids{Navigator::GAME});
  // Each of the two popups reports "hide" as it opens, the second without a "show" between them.
  // The single return then gives one "show" and one "update".
  EXPECT_EQ(main->calls(), (std::vector<std::string>{"hide", "hide", "show", "update"}));
  Navigator::flow(Navigator::GAME_WISH);
  Navigator::flow(Navigator::SELECT);  // opens nothing; its rule leads to GAME
  EXPECT_EQ(nav()->current(), Navigator::SELECT);
  // SELECT is current while the wish popup is still on screen, so the next back step follows
  // SELECT's rule but has to close a popup that another id opened.
  EXPECT_EQ(popupName(), "AlertWishItem");
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(nav()->history(), Ids{Navigator::GAME});
}

// Back steps among the account screens follow a fixed rule for each id rather than the path taken:
// CREATE was opened from the quick login, yet its way back leads through SERVER to LOGIN.
TEST_F(NavigatorTest, AccountScreenRules) {
  toStart();
  Navigator::flow(Navigator::LOGIN);
  EXPECT_EQ(rootName(), "LoginUI");
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(rootName(), "QuickLoginUI");
  Navigator::flow(Navigator::CREATE);
  EXPECT_EQ(rootName(), "CreateUI");
  // CREATE leads back to SERVER, which shows nothing and then always leads forward to LOGIN.
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::SERVER);
  EXPECT_EQ(rootName(), "CreateUI");
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::LOGIN);
  EXPECT_EQ(rootName(), "LoginUI");
  Navigator::flow(Navigator::REG);
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(rootName(), "LoginUI");
  // None of the screens passed on the way is left in the history.
  EXPECT_EQ(nav()->history(), Ids{Navigator::LOGIN});
}

TEST_F(NavigatorTest, IdWithoutAnEntryChangesOnlyTheCurrentId) {
  toGame();
  Navigator::flow(Navigator::GAME_SHOP);
  auto shop = nav()->alert();
  // The loop does not reset anything between ids: the shop must outlast three such requests in a
  // row.
  for (int id : {Navigator::GAME_GIRL_PHONE, Navigator::GAME_STUDYING, Navigator::ALERT}) {
    Navigator::flow(id);
    EXPECT_EQ(nav()->current(), id);
    EXPECT_EQ(nav()->alert(), shop);
    EXPECT_EQ(rootName(), "MainUI");
  }
}

TEST_F(NavigatorTest, UnregisteredClassOpensNothing) {
  toGame();
  auto name = cc::vyx::velisse::ScreenTable::popupName("AlertShopItem");
  // Replaces the real class after the main screen is up, so the failure is met when the shop is
  // requested.
  auto cls = std::make_shared<vorn::utils::Class>(name);  // registered, but without a factory
  vorn::utils::ClassRegistry::registerClass(cls);
  auto main = rootStandIn();
  Navigator::flow(Navigator::GAME_SHOP);
  EXPECT_EQ(nav()->current(), Navigator::GAME_SHOP);
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(rootName(), "MainUI");
  EXPECT_TRUE(main->calls().empty()) << "nothing was hidden for a popup that never came";
  // The failed id is current but has not joined the history, so a later back step does not try to
  // open it.
  EXPECT_EQ(nav()->history(), Ids{Navigator::GAME});
  // A popup of a class that is still there opens as usual afterwards.
  Navigator::flow(Navigator::GAME_WISH);
  EXPECT_EQ(popupName(), "AlertWishItem");
  // Names the registry has never heard of: no lookup error leaves the navigator.
  vorn::utils::ClassRegistry::getInstance()->dispose();
  Navigator::flow(Navigator::GAME_HELP);
  EXPECT_EQ(popupName(), "AlertWishItem");
  Navigator::flow(Navigator::GAME_INFO);
  EXPECT_EQ(rootName(), "MainUI");
  // A root that cannot be made leaves the old one standing, while the requested id still becomes
  // current.
  EXPECT_EQ(nav()->current(), Navigator::GAME_INFO);
}

TEST_F(NavigatorTest, APopupThatCannotBeMadeJoinsNoHistoryAndHidesNothing) {
  auto name = cc::vyx::velisse::ScreenTable::popupName("AlertShopItem");
  using Factory = vorn::utils::Class::Factory;
  // Two ways to fail that the registry cannot foresee: the factory throws, or it returns an object
  // of the wrong type. The navigator must treat them alike.
  const std::vector<Factory> failing = {
      [](const vorn::utils::Class::Arguments&) -> platform::ObjectPtr {
        throw std::runtime_error("cannot build");
      },
      // Something that is no popup.
      [](const vorn::utils::Class::Arguments&) -> platform::ObjectPtr {
        return std::make_shared<vorn::display::Sprite>();
      }};
  for (const auto& factory : failing) {
    Navigator::dispose();
    toGame();
    auto cls = std::make_shared<vorn::utils::Class>(name);
    cls->factory(factory);
    // Registered after toGame() in each round, taking the place of the shop class and, in the
    // second round, of the first factory.
    vorn::utils::ClassRegistry::registerClass(cls);
    auto main = rootStandIn();
    Navigator::flow(Navigator::GAME_SHOP);
    EXPECT_EQ(popupName(), "");
    EXPECT_EQ(nav()->history(), Ids{Navigator::GAME});
    EXPECT_TRUE(main->calls().empty()) << "nothing was hidden for a popup that never came";
    // The next popup's back step leads home, not to the popup that never opened.
    Navigator::flow(Navigator::GAME_WISH);
    // Had the shop been pushed, the history would hold three entries and the back step below would
    // lead to GAME_SHOP.
    EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_WISH}));
    Navigator::flow(Navigator::CMD_BACK);
    EXPECT_EQ(nav()->current(), Navigator::GAME);
    EXPECT_EQ(popupName(), "");
  }
}

}  // namespace
