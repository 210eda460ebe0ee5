#include <gtest/gtest.h>

#include <vector>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/ScreenTable.h"
#include "cc/vyx/velisse/item/kit/Layer.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/StandIns.h"
#include "platform/core/JsonObject.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/utils/ClassRegistry.h"

namespace {

using cc::vyx::velisse::Navigator;
using velisse_test::ScreensTest;
using Ids = std::vector<int>;

class NavigatorScreensTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The navigator's side is checked against a stand-in of the main screen, which writes down
    // what it is told.
    velisse_test::StandIns::registerRoot("MainUI");
  }
  // A view that is not a direct child of the popup layer gives a negative index, so this also
  // tells when a popup has left the layer.
  bool onPopupLayer(const platform::DisplayObjectPtr& view) const {
    return root->popupLayer()->getChildIndex(view) >= 0;
  }
};

void registerClass(const vorn::utils::ClassPtr& cls) {
  vorn::utils::ClassRegistry::registerClass(cls);
}

// A popup whose reply handling returns to the main screen.
class LeavingPopup : public cc::vyx::velisse::item::AlertItem {
 public:
  // Reports the name it is registered under, so the navigator sees the shop popup that the table
  // asks for.
  std::string className() const override {
    return cc::vyx::velisse::ScreenTable::popupName("AlertShopItem");
  }
  // Runs while Navigator::readDatas() is still on the stack, so the popup is closed in the middle
  // of its own reply. Both arguments are ignored, which lets a test pass an empty value.
  void readDatas(int, const platform::Value&) override { Navigator::flow(Navigator::GAME); }
};

// A 601-wide stage, where truncating before halving and halving toward minus infinity differ
// from C++ division.
class NavigatorTransitionTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The navigator's side is checked against a stand-in of the main screen, which writes down
    // what it is told.
    velisse_test::StandIns::registerRoot("MainUI");
  }
  // At scale 2 the surplus to halve is 601 - 1202 = -601: C++ integer division would give -300,
  // rounding down gives the expected -301. The height of 961 gives -481 in the same way.
  int stageWidth() const override { return 601; }
  int stageHeight() const override { return 961; }
};

TEST_F(NavigatorScreensTest, EveryTableNameHasARegisteredClass) {
  std::vector<int> ids;
  for (int id = 0; id <= 0x8C00; ++id) {
    const auto* entry = cc::vyx::velisse::ScreenTable::find(id);
    if (!entry || entry->className.empty()) continue;
    ids.push_back(id);
    EXPECT_NE(vorn::utils::ClassRegistry::find(entry->className), nullptr) << entry->className;
  }
  // The sum counts ids, not distinct classes: two ids that share one popup class, as
  // GAME_STUDY_STORY and GAME_STUDY_STORY1 do, count twice.
  EXPECT_EQ(ids.size(), 12u + 36u);
}

TEST_F(NavigatorScreensTest, TheTableListsEachOfItsIdsOnceInAscendingOrder) {
  std::vector<int> found;
  for (int id = 0; id <= 0xFFFF; ++id)
    if (cc::vyx::velisse::ScreenTable::find(id)) found.push_back(id);
  // The scan visits ids in rising order and meets each one once, so plain equality also fails on a
  // duplicate, on a wrong order, or on a listed id above 0xFFFF.
  EXPECT_EQ(cc::vyx::velisse::ScreenTable::ids(), found);
}

TEST_F(NavigatorScreensTest, PopupOverTheMainScreenHidesItsMenuAndTheReturnShowsIt) {
  toGame();
  auto main = rootStandIn();
  ASSERT_TRUE(main);
  Navigator::flow(Navigator::GAME_SHOP);
  auto shop = nav()->alert();
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->cid(), Navigator::GAME_SHOP);
  EXPECT_TRUE(onPopupLayer(shop)) << "popups go on the popup layer";
  // calls() keeps growing over the test, so the later check repeats this "hide" before the calls
  // of the back step.
  EXPECT_EQ(main->calls(), std::vector<std::string>{"hide"});
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_EQ(main->calls(), (std::vector<std::string>{"hide", "show", "update"}));
  // The local pointer keeps the closed popup alive, so its missing parent can still be read.
  EXPECT_EQ(shop->parent(), nullptr);
  EXPECT_EQ(popupName(), "");
}

TEST_F(NavigatorScreensTest, StackedStoryHidesTheResultAndTheBackStepRestoresIt) {
  toGame();
  Navigator::flow(Navigator::GAME_STUDY);
  Navigator::flow(Navigator::GAME_STUDY_RESULT);
  auto result = nav()->alert();
  Navigator::flow(Navigator::GAME_STUDY_STORY1);
  auto story = nav()->alert();
  EXPECT_NE(story, result);
  // A covered popup moves from alert() to previous(). It is hidden rather than removed, so the
  // back step has the same object to show again.
  EXPECT_EQ(nav()->previous(), result);
  EXPECT_FALSE(result->visible());
  EXPECT_NE(result->parent(), nullptr) << "a stacked popup leaves the one beneath open";
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->current(), Navigator::GAME_STUDY_RESULT);
  EXPECT_EQ(nav()->alert(), result) << "the same popup comes back, with its state";
  EXPECT_TRUE(result->visible());
  EXPECT_EQ(story->parent(), nullptr);
  EXPECT_EQ(nav()->previous(), nullptr);
  // The story's id is not left behind in the history; the result is the last entry again, so a
  // further back step would start from there.
  EXPECT_EQ(nav()->history(),
            (Ids{Navigator::GAME, Navigator::GAME_STUDY, Navigator::GAME_STUDY_RESULT}));
}

// A covered popup is out of sight but still in the tree, so each way of leaving its cover other
// than a back step must close it too. The four cases differ in what comes next: a replacing popup,
// another stacked one, the existing root, or a new root.
TEST_F(NavigatorScreensTest, HiddenPopupIsClosedWhenItsCoverGoesAnyOtherWay) {
  enum class Then { Replace, Stack, ReturnToRoot, NewRoot };
  for (Then then : {Then::Replace, Then::Stack, Then::ReturnToRoot, Then::NewRoot}) {
    SCOPED_TRACE(static_cast<int>(then));
    // Every round starts with a new navigator, so history and popups of the round before cannot
    // decide the result.
    Navigator::dispose();
    toGame();
    Navigator::flow(Navigator::GAME_STUDY_RESULT);
    auto hidden = nav()->alert();
    Navigator::flow(Navigator::GAME_STUDY_STORY1);
    ASSERT_EQ(nav()->previous(), hidden);
    // Counting the close events catches both failures: 0 means the hidden popup was forgotten, 2
    // means it was closed by two paths.
    int closes = 0;
    hidden->addEventListener(vorn::events::CloseEvent::CLOSE,
                             platform::makeListener([&](platform::Event&) { ++closes; }));
    switch (then) {
      case Then::Replace:
        Navigator::flow(Navigator::GAME_SHOP);
        break;
      case Then::Stack:
        Navigator::flow(Navigator::GAME_HONOR_STORY);
        break;
      case Then::ReturnToRoot:
        Navigator::flow(Navigator::GAME);
        break;
      case Then::NewRoot:
        Navigator::flow(Navigator::GAME_INFO);
        break;
    }
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(hidden->parent(), nullptr);
    // Inequality is enough here: after Stack, previous() may hold the story that has just been
    // covered, so null would be too strict.
    EXPECT_NE(nav()->previous(), hidden);
    // Lets the new root's transition end before the next round disposes of the navigator.
    settle();
  }
}

TEST_F(NavigatorScreensTest, SameClassAsTheOpenPopupChangesNothing) {
  toGame();
  Navigator::flow(Navigator::GAME_STUDY_RESULT);
  Navigator::flow(Navigator::GAME_STUDY_STORY1);
  auto story = nav()->alert();
  Navigator::flow(Navigator::GAME_STUDY_STORY);
  // Both ids name the same popup class, so the request moves current() but makes no new popup.
  // From here current() and the popup's cid() differ, and code must not take one for the other.
  EXPECT_EQ(nav()->current(), Navigator::GAME_STUDY_STORY);
  EXPECT_EQ(nav()->alert(), story);
  EXPECT_EQ(story->cid(), Navigator::GAME_STUDY_STORY1) << "it keeps its cid";
}

TEST_F(NavigatorScreensTest, PopupOverAChildScreenStepsBackToItAndRefreshesIt) {
  // A stand-in in place of the info screen writes down the navigator's calls.
  velisse_test::StandIns::registerRoot("InfoUI");
  toGame();
  Navigator::flow(Navigator::GAME_INFO);
  // The main screen stays on the layer until the transition ends, so the test waits before it
  // looks at the new root.
  settle();
  auto info = rootStandIn();
  ASSERT_EQ(rootName(), "InfoUI");
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_INFO}));
  Navigator::flow(Navigator::GAME_INFO_PROP);
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(nav()->ui(), info);
  EXPECT_EQ(popupName(), "");
  // No "hide" or "show" here: over a child screen the popup leaves the root's menu alone, and the
  // return asks just for a refresh.
  EXPECT_EQ(info->calls(), std::vector<std::string>{"update"});
  // Back from the info screen makes a new main screen.
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(rootName(), "MainUI");
  EXPECT_EQ(nav()->history(), Ids{Navigator::GAME});
  // The change back to the main screen is a transition as well; without this wait the info screen
  // would still have a parent.
  settle();
  EXPECT_EQ(info->parent(), nullptr);
}

TEST_F(NavigatorScreensTest, JobStoryIdOnlyClosesThePopup) {
  toGame();
  Navigator::flow(Navigator::GAME_WORK);
  auto work = nav()->alert();
  Navigator::flow(Navigator::GAME_WORK_STORY);
  EXPECT_EQ(work->parent(), nullptr);
  EXPECT_EQ(popupName(), "");
  // The story id closes the job popup but is not pushed, and GAME_WORK stays the last entry
  // although its popup is gone.
  EXPECT_EQ(nav()->history(), (Ids{Navigator::GAME, Navigator::GAME_WORK}));
}

TEST_F(NavigatorScreensTest, RootWithoutTransitionReplacesTheOldOneFirst) {
  toStart();
  auto start = nav()->ui();
  Navigator::flow(Navigator::LOGIN);
  // Checked without running a frame: a change without a transition removes the old root inside the
  // flow call itself.
  EXPECT_EQ(start->parent(), nullptr);
  EXPECT_EQ(root->application()->numChildren(), 1);
  EXPECT_EQ(nav()->ui()->cid(), Navigator::LOGIN);
}

TEST_F(NavigatorTransitionTest, MainScreenZoomsInOverTheStartScreen) {
  toStart();
  auto start = nav()->ui();
  Navigator::flow(Navigator::GAME);
  auto main = nav()->ui();
  ASSERT_EQ(rootName(), "MainUI");
  EXPECT_EQ(root->application()->numChildren(), 2);
  EXPECT_EQ(root->application()->getChildIndex(main), 1) << "the new screen lies above";
  // Start values of the zoom: double size, centred on the stage, so x is -300.5 rounded down to
  // -301 and y is -480.5 rounded down to -481.
  EXPECT_DOUBLE_EQ(main->scaleX(), 2);
  EXPECT_DOUBLE_EQ(main->x(), -301);
  EXPECT_DOUBLE_EQ(main->y(), -481);
  EXPECT_DOUBLE_EQ(main->alpha(), 0.2);
  frame(100);  // half way: quadratic ease-out has covered three quarters
  // With half the time gone the eased share is 1 - 0.5 * 0.5 = 0.75, so the scale is 2 - 0.75 =
  // 1.25. The start screen fades from 1 towards 0.2 and has reached 0.4.
  EXPECT_NEAR(main->scaleX(), 1.25, 1e-6);
  EXPECT_NEAR(start->alpha(), 1 - 0.8 * 0.75, 1e-6);
  frame(100);
  // The second 100 ms completes the 200 ms; this extra frame gives the end of the tweens room
  // before the exact end values are compared.
  frame(16);
  EXPECT_DOUBLE_EQ(main->scaleX(), 1);
  EXPECT_DOUBLE_EQ(main->x(), 0);
  EXPECT_DOUBLE_EQ(main->alpha(), 1);
  EXPECT_EQ(start->parent(), nullptr) << "the old screen leaves at the end of its fade";
  EXPECT_EQ(nav()->history(), Ids{Navigator::GAME});
}

TEST_F(NavigatorTransitionTest, ChildScreenZoomsOutAndTheOldOneGrowsAway) {
  toGame();
  auto main = nav()->ui();
  Navigator::flow(Navigator::GAME_INFO);
  auto info = nav()->ui();
  // The child screen starts small and grows while the main screen grows past the stage, the
  // reverse of the zoom into the main screen.
  EXPECT_DOUBLE_EQ(info->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(info->x(), 150);  // trunc(601 - 300.5) = 300, halved
  EXPECT_DOUBLE_EQ(info->y(), 240);  // trunc(961 - 480.5) = 480
  settle();
  EXPECT_EQ(main->parent(), nullptr);
  // The removed screen keeps the values its tween ended with, readable through the local pointer.
  EXPECT_DOUBLE_EQ(main->scaleX(), 2);
  EXPECT_DOUBLE_EQ(main->x(), -301);
}

TEST_F(NavigatorTransitionTest, FirstRootIsShownAtOnceAtFullSize) {
  // Start-up screens that open nothing leave the main screen without an old root.
  for (const char* name : {"UpdateUI", "LoadUI", "QuickLoginUI"})
    registerClass(
        std::make_shared<vorn::utils::Class>(cc::vyx::velisse::ScreenTable::rootName(name)));
  toStart();
  // The three classes have no factory, so the start-up ids pass without making a screen and ui()
  // stays null. The next root then has nothing to cover.
  ASSERT_EQ(nav()->ui(), nullptr);
  Navigator::flow(Navigator::GAME);
  auto first = nav()->ui();
  ASSERT_TRUE(first);
  // No frame has run since the request, so these are the values set at opening, not the end of a
  // tween.
  EXPECT_DOUBLE_EQ(first->scaleX(), 1);
  EXPECT_DOUBLE_EQ(first->x(), 0);
  EXPECT_DOUBLE_EQ(first->alpha(), 1);
}

TEST_F(NavigatorScreensTest, RepliesGoToThePopupElseToTheRoot) {
  // A stand-in in place of the shop, which tells what it was handed.
  velisse_test::StandIns::registerPopup("AlertShopItem");
  toGame();
  auto main = rootStandIn();
  auto reply = platform::Value(std::make_shared<platform::JsonObject>(nlohmann::json{{"a", 1}}));
  // With no popup open the reply goes to the root, which records it as a pair of command number
  // and value.
  Navigator::readDatas(261, reply);
  ASSERT_EQ(main->replies().size(), 1u);
  EXPECT_EQ(main->replies()[0].first, 261);
  EXPECT_EQ(main->replies()[0].second, reply);
  Navigator::flow(Navigator::GAME_SHOP);
  auto shop = popupStandIn();
  Navigator::readDatas(10026, reply);
  EXPECT_EQ(shop->replies().size(), 1u);
  // Still one: the open popup takes the second reply alone, and the root is not told of it.
  EXPECT_EQ(main->replies().size(), 1u);
  EXPECT_EQ(main->calls(), std::vector<std::string>{"hide"}) << "not back on GAME: no refresh";
}

TEST_F(NavigatorScreensTest, PopupWhoseReplyLeadsBackToTheMainScreenRefreshesItOnceMore) {
  auto name = cc::vyx::velisse::ScreenTable::popupName("AlertShopItem");
  auto cls = std::make_shared<vorn::utils::Class>(name);
  cls->factory([](const vorn::utils::Class::Arguments&) -> platform::ObjectPtr {
    return std::make_shared<LeavingPopup>();
  });
  // Registered under the shop's name, so the GAME_SHOP request makes a LeavingPopup.
  registerClass(cls);
  toGame();
  auto main = rootStandIn();
  Navigator::flow(Navigator::GAME_SHOP);
  Navigator::readDatas(10026, {});
  EXPECT_EQ(popupName(), "");
  // Opening gives "hide"; the flow inside the reply gives "show" and "update"; readDatas() then
  // finds the navigator back on GAME and adds the second "update".
  EXPECT_EQ(main->calls(), (std::vector<std::string>{"hide", "show", "update", "update"}));
  // The popup is gone now, so the next reply goes to the main screen itself, with no refresh.
  Navigator::readDatas(1, {});
  EXPECT_EQ(main->replies().size(), 1u);
  EXPECT_EQ(main->calls().size(), 4u);
}

TEST_F(NavigatorScreensTest, BusyIndicatorIsOneAndNotCounted) {
  toStart();
  // Hiding with no indicator open must be harmless and must not create one.
  Navigator::showProBar(false);
  EXPECT_EQ(nav()->proBar(), nullptr);
  Navigator::showProBar(true);
  auto bar = nav()->proBar();
  ASSERT_TRUE(bar);
  Navigator::showProBar(true);
  EXPECT_EQ(nav()->proBar(), bar);
  EXPECT_EQ(root->popupLayer()->numChildren(), 1);
  EXPECT_FALSE(root->application()->mouseChildren()) << "the indicator is modal";
  // One hide undoes two shows. Callers cannot nest the indicator: the first one to hide it removes
  // it for the others too.
  Navigator::showProBar(false);
  EXPECT_EQ(bar->parent(), nullptr);
  EXPECT_EQ(nav()->proBar(), nullptr);
  EXPECT_TRUE(root->application()->mouseChildren());
}

TEST_F(NavigatorScreensTest, NoticeBandReplacesTheLastAndGoesOnReturnToTheRoot) {
  toGame();
  auto first = std::make_shared<cc::vyx::velisse::item::AlertItem>();
  auto second = std::make_shared<cc::vyx::velisse::item::AlertItem>();
  Navigator::notice(first);
  EXPECT_TRUE(onPopupLayer(first));
  EXPECT_TRUE(root->application()->mouseChildren()) << "the band does not block";
  Navigator::notice(second);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(nav()->band(), second);
  Navigator::flow(Navigator::GAME_SHOP);
  // Opening a popup leaves the band in place; it is the return to the root that takes it away.
  EXPECT_TRUE(onPopupLayer(second));
  Navigator::flow(Navigator::CMD_BACK);
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_EQ(nav()->band(), nullptr);
}

}  // namespace

namespace {

// A start-up screen with nothing to do: it asks for the next screen from its own start.
class DoneAtOnce : public cc::vyx::velisse::item::Layer {
 public:
  std::string className() const override {
    return cc::vyx::velisse::ScreenTable::rootName("UpdateUI");
  }

 protected:
  // Asks for the next screen while the outer flow() is still opening this one, so the navigator is
  // entered a second time before the first request has finished.
  void init() override { cc::vyx::velisse::Navigator::flow(); }
};

}  // namespace

TEST_F(NavigatorScreensTest, ScreenWhoseStartMovesOnLeavesOnlyTheNextRoot) {
  auto cls = std::make_shared<vorn::utils::Class>(
      cc::vyx::velisse::ScreenTable::rootName("UpdateUI"), "cc.vyx.velisse.ui::UI");
  cls->factory([](const vorn::utils::Class::Arguments& args) -> platform::ObjectPtr {
    // The layer to build on comes as the first constructor argument; without arguments the screen
    // is created with a null layer.
    auto layer = args.empty() ? nullptr : args[0].as<platform::DisplayObjectContainer>();
    return cc::vyx::velisse::ui::UI::create<DoneAtOnce>(layer);
  });
  registerClass(cls);
  // One call passes two ids: the outer request opens UPDATE, whose init() requests LOAD before the
  // call returns.
  Navigator::flow();
  ASSERT_EQ(nav()->current(), Navigator::LOAD);
  ASSERT_EQ(rootName(), "LoadUI");
  // The layer holds the loading screen alone: the finished one went.
  auto layer = root->application();
  ASSERT_EQ(layer->numChildren(), 1);
  EXPECT_EQ(layer->getChildAt(0), nav()->ui());
  frame();
  EXPECT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
  // Checked again after a frame, so a late finish of the nested request cannot add a second root
  // unnoticed.
  EXPECT_EQ(layer->numChildren(), 1);
  EXPECT_EQ(layer->getChildAt(0), nav()->ui());
}
