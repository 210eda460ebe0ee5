#include "Velisse.h"

#include <gtest/gtest.h>

#include <memory>

#include "R.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "platform/display/Keyboard.h"
#include "vorn/support/Environment.h"
#include "vorn/utils/Sleep.h"

namespace {

using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::AlertTip;

// The application class on device screens of chosen sizes and platform texts.
class VelisseTest : public velisse_test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The fixture's own root stands first on its stage; each test starts a fresh process root.
    cleanUp();
    tables();
    platform::MainLoop::instance().run(1);  // no quit request left by an earlier run
  }

  std::shared_ptr<Velisse> start(int w, int h, const char* version) {
    env.set("VELISSE_VERSION", version);
    screen = deviceStage(w, h);
    auto app = std::make_shared<Velisse>();
    screen->addChild(app);
    // These runs walk the start-up without its work.
    registerStartUpStandIns();
    return app;
  }

  std::shared_ptr<AlertTip> prompt(const std::shared_ptr<Velisse>& app) const {
    auto layer = app->popupLayer();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto box = std::dynamic_pointer_cast<AlertTip>(layer->getChildAt(i))) return box;
    return nullptr;
  }

  vorn::test::Environment env;
  platform::StagePtr screen;
};

TEST_F(VelisseTest, LogicalStageFollowsThePlatformWithStrictBounds) {
  struct Case {
    int w, h;
    const char* version;
    int expectW, expectH;
  };
  for (const Case& c :
       {Case{1536, 2048, "IOS 6,1", 768, 1024}, Case{640, 1136, "IOS 6,1", 640, 1136},
        Case{768, 1136, "IOS 6,1", 768, 1136}, Case{769, 1137, "IOS 6,1", 768, 1024},
        Case{1080, 1920, "AND 4,2", 600, 960}, Case{480, 800, "AND 4,2", 600, 960},
        Case{700, 1000, "LNX 1,0", 700, 1000}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.version);
    cleanUp();
    tables();
    auto app = start(c.w, c.h, c.version);
    EXPECT_EQ(app->width(), c.expectW);
    EXPECT_EQ(app->height(), c.expectH);
    ASSERT_TRUE(app->scrollRect());
    EXPECT_EQ(app->scrollRect()->width, c.expectW);
    EXPECT_EQ(app->scrollRect()->height, c.expectH);
    EXPECT_EQ(Navigator::main(), app->application());
    EXPECT_EQ(Navigator::popup(), app->popupLayer());
  }
}

TEST_F(VelisseTest, FirstFlowComesASecondLaterOnTheSharedSleep) {
  auto app = start(600, 960, "LNX 1,0");
  EXPECT_EQ(vorn::system::System::language(), "zh-CN");
  frame(500);
  frame(499);
  EXPECT_EQ(nav()->current(), Navigator::INIT);
  frame(2);
  // The update stand-in asks for the next screen in the frame event that follows the timers.
  EXPECT_EQ(nav()->current(), Navigator::LOAD);
  // Another Sleep before the first flow fires replaces it.
  cleanUp();
  tables();
  app = start(600, 960, "LNX 1,0");
  bool other = false;
  vorn::utils::Sleep(10, [&] { other = true; });
  for (int i = 0; i < 10; ++i) frame(200);
  EXPECT_TRUE(other);
  EXPECT_EQ(nav()->current(), Navigator::INIT);
}

TEST_F(VelisseTest, TheAccountIsNotBuiltBeforeTheTablesLoad) {
  // The role builds its achievements from "sys_achievement" when it is made: start-up and
  // focus changes outside the game must not make it before the loader filed the tables.
  vorn::data::DataManager::dispose(true);
  auto app = start(600, 960, "LNX 1,0");
  platform::Event on(platform::Event::ACTIVATE), off(platform::Event::DEACTIVATE);
  screen->dispatchEvent(on);
  for (int i = 0; i < 5; ++i) frame(400);
  screen->dispatchEvent(off);
  screen->dispatchEvent(on);
  ASSERT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
  tables();
  EXPECT_EQ(role()->honors()->list().size(), 1u);
}

TEST_F(VelisseTest, BackOpensOneQuitPromptAndOkQuits) {
  auto app = start(600, 960, "LNX 1,0");
  EXPECT_FALSE(screen->injectKeyDown(platform::Keyboard::BACK));
  auto box = prompt(app);
  ASSERT_TRUE(box);
  EXPECT_EQ(AlertTip::textOf(box->data(), "text"), "退出游戏?");
  EXPECT_EQ(box->state(), 3);
  EXPECT_TRUE(app->closed());
  screen->injectKeyDown(platform::Keyboard::BACK);
  EXPECT_EQ(app->popupLayer()->numChildren(), 1) << "one prompt at a time";
  box->setDetail(0);
  box->remove();
  EXPECT_FALSE(app->closed());
  EXPECT_FALSE(platform::MainLoop::instance().quitting());
  screen->injectKeyDown(platform::Keyboard::BACK);
  box = prompt(app);
  ASSERT_TRUE(box);
  box->setDetail(1);
  box->remove();
  EXPECT_TRUE(platform::MainLoop::instance().quitting());
  platform::MainLoop::instance().run(1);
}

TEST_F(VelisseTest, QuitTextFollowsTheLanguage) {
  EXPECT_EQ(Velisse::quitText("zh-TW"), "退出遊戲?");
  EXPECT_EQ(Velisse::quitText("ja"), "ゲームを終了します?");
  EXPECT_EQ(Velisse::quitText("en"), "Quit the game?");
  EXPECT_EQ(Velisse::quitText("fr"), "");
  EXPECT_EQ(R::USERNAME + R::PASSWORD + R::NAME, "");
}

}  // namespace
