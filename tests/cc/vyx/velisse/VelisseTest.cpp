#include "Velisse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <variant>

#include "R.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "cc/vyx/velisse/utils/Assets.h"
#include "platform/display/Keyboard.h"
#include "platform/io/Files.h"
#include "platform/io/PictureDecoder.h"
#include "support/PixelNear.h"
#include "vorn/support/Environment.h"
#include "vorn/utils/Sleep.h"

namespace {

using cc::vyx::velisse::Common;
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

// The window's first frame, drawn before the first flow's wait has opened any screen, shows the
// start-up backdrop, and the backdrop goes once the game is entered.
TEST_F(VelisseTest, FirstFrameShowsTheStartUpBackdrop) {
  env.set("VELISSE_VERSION", "LNX 1,0");
  platform::StageOptions o;
  o.width = 600;
  o.height = 960;
  o.backend = platform::StageOptions::Backend::Software;
  o.attachToLoop = false;
  screen = platform::Stage::create(o);
  auto app = std::make_shared<Velisse>();
  screen->addChild(app);
  registerStartUpStandIns();

  auto first = screen->captureFrame();
  ASSERT_TRUE(first);
  auto back = platform::PictureDecoder::decode(
      *platform::Files::read(Common::getPath("ui/{lang}login_back.jpg")));
  ASSERT_TRUE(back);
  int white = 0, matching = 0, samples = 0;
  for (int y = 0; y < 960; y += 40)
    for (int x = 0; x < 600; x += 40) {
      std::uint32_t shown = first->getPixel(x, y);
      std::uint32_t picture = back->pixels[static_cast<std::size_t>(y + 88) * 768 + x + 84];
      white += shown == 0xFFFFFF;
      matching += static_cast<bool>(velisse_test::near(shown, picture & 0xFFFFFF, 8));
      ++samples;
    }
  EXPECT_EQ(white, 0) << "no plain white";
  EXPECT_EQ(matching, samples) << "the login background, centred as the start-up screens put it";

  for (int i = 0; i < 10; ++i) frame(200);
  ASSERT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
  EXPECT_EQ(app->numChildren(), 3) << "the backdrop stays under the start-up screens";
  // The start screen's background shows the backdrop's very pixels: decoded once, for both.
  auto backdrop = std::dynamic_pointer_cast<cc::vyx::velisse::item::Image>(app->getChildAt(0));
  ASSERT_TRUE(backdrop && backdrop->bitmap());
  auto start = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(nav()->ui());
  ASSERT_TRUE(start);
  std::shared_ptr<cc::vyx::velisse::item::Image> background;
  for (int i = 0; i < start->numChildren() && !background; ++i)
    background = std::dynamic_pointer_cast<cc::vyx::velisse::item::Image>(start->getChildAt(i));
  ASSERT_TRUE(background && background->bitmap());
  EXPECT_EQ(background->bitmap()->bitmapData(), backdrop->bitmap()->bitmapData());
  EXPECT_TRUE(background->showsCached());
  Navigator::flow(Navigator::GAME);
  frame(20);
  EXPECT_EQ(app->numChildren(), 2) << "in the game only the two layers are left";
}

// The start screen's pictures are decoded while the first flow waits, so the screen shows its
// way in from the frame it opens in, not some frames later.
TEST_F(VelisseTest, TheStartScreenShowsItsWayInFromItsFirstFrame) {
  start(600, 960, "AND 1,0");
  auto entry = cc::vyx::velisse::utils::Assets::getAssetData(
      Common::getPath("ui/{lang}button/quick_enter.png"));
  auto decoded = [&] {
    return std::holds_alternative<cc::vyx::velisse::utils::AssetData::BitmapPtr>(entry->peek());
  };
  // Real time for the workers, no program time: the first flow's wait does not end meanwhile.
  for (int i = 0; i < 500 && !decoded(); ++i) {
    frame(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(decoded()) << "decoding before the start screen opens";
  EXPECT_EQ(nav()->current(), Navigator::INIT);
  for (int i = 0; i < 20 && nav()->current() != Navigator::LOGIN_QUICK; ++i) frame(200);
  ASSERT_EQ(nav()->current(), Navigator::LOGIN_QUICK);
  auto quick = std::dynamic_pointer_cast<cc::vyx::velisse::ui::QuickLoginUI>(nav()->ui());
  ASSERT_TRUE(quick && quick->quickEnter());
  EXPECT_GT(quick->quickEnter()->width(), 0);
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
