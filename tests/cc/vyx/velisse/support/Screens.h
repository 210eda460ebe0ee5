#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/ScreenClasses.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/action/ApAction.h"
#include "cc/vyx/velisse/action/BuyCashAction.h"
#include "cc/vyx/velisse/action/HonorAction.h"
#include "cc/vyx/velisse/data/MemoryCredentialStore.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "cc/vyx/velisse/support/StandInItem.h"
#include "cc/vyx/velisse/support/StandInUI.h"
#include "cc/vyx/velisse/support/StandIns.h"
#include "cc/vyx/velisse/support/Tables.h"
#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/tween/Tweener.h"
#include "vorn/data/DataManager.h"
#include "vorn/display/App.h"
#include "vorn/display/AppMode.h"
#include "vorn/media/SoundManager.h"
#include "vorn/system/System.h"
#include "vorn/utils/DateTimer.h"
#include "vorn/utils/PopupManager.h"
#include "vorn/utils/Sleep.h"
#include "vorn/utils/ThreadManager.h"

namespace velisse_test {

// A root that sets nothing up beyond the framework's own start: both layers and the popup
// manager.
class ScreensRoot : public vorn::display::App {
 public:
  ScreensRoot()
      : App(vorn::display::AppMode::FULL_SCREEN | vorn::display::AppMode::SCREEN_INTERACTIVE |
            vorn::display::AppMode::MODE_NOSCALE) {}

 protected:
  void init() override {}
};

// A stage of a chosen size with a started root, the navigator on its layers, every built screen
// and every stand-in registered (the start-up's stand-ins walking on), an injected clock, an empty
// account with an in-memory credential store, the fixture tables and an empty storage folder.
class ScreensTest : public ::testing::Test {
 protected:
  static constexpr const char* kAutoPassword = "auto-test-value";
  using Navigator = cc::vyx::velisse::Navigator;

  virtual int stageWidth() const { return 600; }
  virtual int stageHeight() const { return 960; }
  // None: nothing is drawn.
  virtual platform::StageOptions::Backend stageBackend() const {
    return platform::StageOptions::Backend::None;
  }

  void SetUp() override {
    cleanUp();
    storage_ = std::filesystem::temp_directory_path() /
               ("velisse-screens-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(storage_);
    platform::Files::setFolder(platform::Files::Folder::Storage, storage_);
    store_ = std::make_shared<cc::vyx::velisse::data::MemoryCredentialStore>();
    cc::vyx::velisse::data::UserData::setCredentialStore(store_);
    cc::vyx::velisse::data::UserData::setAutoPassword(kAutoPassword);
    tables();
    // The real screens as the application registers them; the start-up ones give way to the
    // stand-ins below.
    cc::vyx::velisse::ScreenClasses::registerAll();
    registerStartUpStandIns();

    stage = deviceStage(stageWidth(), stageHeight(), stageBackend());
    root = std::make_shared<ScreensRoot>();
    stage->addChild(root);
    Navigator::setMain(root->application());
    Navigator::setPopup(root->popupLayer());
  }

  void TearDown() override {
    // Let a sleep still pending run out under this clock.
    vorn::utils::Sleep(0);
    frame(1);
    cleanUp();
    root.reset();
    stage.reset();
    frame(1);
    cc::vyx::velisse::data::UserData::setCredentialStore(nullptr);
    platform::Files::setFolder(platform::Files::Folder::Storage, {});
    std::error_code ec;
    std::filesystem::remove_all(storage_, ec);
  }

  void cleanUp() {
    // A channel left playing would be stopped by the sound manager's singleton at exit, after
    // the mixer's own state has gone.
    vorn::media::SoundManager::stopAll();
    cc::vyx::velisse::action::Action::disposeAll();
    Navigator::dispose();
    platform::Tweener::killAll();
    vorn::utils::PopupManager::getInstance()->dispose();
    vorn::utils::ThreadManager::getInstance()->dispose();
    vorn::utils::DateTimer::getInstance()->dispose();
    vorn::system::System::reset();
    cc::vyx::velisse::data::UserData::getInstance()->dispose();
    vorn::data::DataManager::dispose(true);
    cc::vyx::velisse::Common::resetSettings();
    cc::vyx::velisse::action::ApAction::clearReceived();
    cc::vyx::velisse::action::BuyCashAction::clearReceived();
    cc::vyx::velisse::action::HonorAction::clearReceived();
  }

  // The start-up walked without its work: each screen asks for the next on its first frame.
  static void registerStartUpStandIns() {
    for (const char* name : {"LogoUI", "UpdateUI", "LoadUI"}) StandIns::registerRoot(name, true);
  }

  // The content tables the shell reads.
  static void tables() {
    addTable("error", {"id", "value"},
             {{"2", "network down"},
              {"3", "timed out"},
              {"12", "bad thing"},
              {"40", "soft no"},
              {"101", "no such account"},
              {"119", "store said no"}});
    addTable("ui", {"id", "value"}, {{"TIP", "Tip"}, {"TASK_FINISH", "done {name} and {name}"}});
    addTable("sys_task", {"id", "name"}, {{"1", "First"}, {"7", "Seventh"}});
    addTable("sys_achievement", {"id", "name", "type"}, {{"1", "Ach", "1"}});
  }

  void frame(double ms = 16) {
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
  }
  // Lets every 0.2 s transition end.
  void settle() {
    for (int i = 0; i < 20; ++i) frame(20);
  }

  // A stage standing for a device screen of w by h, by default without drawing.
  static platform::StagePtr deviceStage(
      int w, int h,
      platform::StageOptions::Backend backend = platform::StageOptions::Backend::None) {
    platform::StageOptions o;
    o.width = w;
    o.height = h;
    o.backend = backend;
    o.attachToLoop = false;
    return platform::Stage::create(o);
  }

  static std::shared_ptr<Navigator> nav() { return Navigator::getInstance(); }
  static std::string simple(const std::string& name) { return name.substr(name.rfind(':') + 1); }
  static std::string rootName() { return nav()->ui() ? simple(nav()->ui()->className()) : ""; }
  static std::string popupName() {
    return nav()->alert() ? simple(nav()->alert()->className()) : "";
  }
  static std::shared_ptr<StandInUI> rootStandIn() {
    return std::dynamic_pointer_cast<StandInUI>(nav()->ui());
  }
  static std::shared_ptr<StandInItem> popupStandIn() {
    return std::dynamic_pointer_cast<StandInItem>(nav()->alert());
  }
  // The job story shown on the popup layer, or null.
  static std::shared_ptr<cc::vyx::velisse::item::AlertWorkStoryItem> workStory() {
    auto layer = Navigator::popup();
    if (!layer) return nullptr;
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto story = std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertWorkStoryItem>(
              layer->getChildAt(i)))
        return story;
    return nullptr;
  }
  static std::shared_ptr<cc::vyx::velisse::data::RoleData> role() {
    return cc::vyx::velisse::data::UserData::getInstance()->role();
  }

  // From the start to the start screen, without frames.
  static void toStart() {
    Navigator::flow();
    Navigator::flow();
    Navigator::flow();
  }
  // From the start to the main screen, transitions ended.
  void toGame() {
    toStart();
    Navigator::flow(Navigator::GAME);
    settle();
  }

  platform::ManualClock clock{1000};
  platform::StagePtr stage;
  std::shared_ptr<ScreensRoot> root;
  std::shared_ptr<cc::vyx::velisse::data::MemoryCredentialStore> store_;
  std::filesystem::path storage_;
};

}  // namespace velisse_test
