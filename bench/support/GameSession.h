#pragma once

// The whole game in this process on a 600 x 960 offscreen OpenGL stage, against the local test
// server, as a player meets it: the start-up over the shipped assets, a new guest entered from
// the start screen (the server's start fixture leaves the tutorial out, opens every feature and
// gives money to spend), then the main screen. Frames run on a stepped clock whose wall time is
// real time (the server checks it); replies come in real time, so the waits for them pause.
//
// The screens are those of the navigator's table that a player opens from the main screen
// (popups, and the root screens pushed on the history), each opened through the navigator as
// the game opens it; a screen whose class is not registered is not one of them.

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "Velisse.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/ScreenTable.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "platform/app/MemoryPolicy.h"
#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/MainLoop.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "support/TestServer.h"
#include "vorn/utils/ClassRegistry.h"

namespace benchsupport {

// The process's CPU milliseconds so far, every thread (the renderer's own included).
inline double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A "VmRSS"-style line of /proc/self/status, in megabytes.
inline double statusMb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with(key + ":")) continue;
    std::istringstream fields(line.substr(key.size() + 1));
    double kb = 0;
    fields >> kb;
    return kb / 1024;
  }
  return 0;
}
inline double rssMb() {
  return statusMb("VmRSS");
}
inline double peakRssMb() {
  return statusMb("VmHWM");
}

class GameSession {
 public:
  using Navigator = cc::vyx::velisse::Navigator;
  using ScreenTable = cc::vyx::velisse::ScreenTable;

  static constexpr double kFrameMs = 33;
  static constexpr int kStageWidth = 600;
  static constexpr int kStageHeight = 960;

  // A screen of the table that the main screen leads to.
  struct Screen {
    int id = 0;
    ScreenTable::Entry entry;
    // The class's own name and the id, as a row of a table names it.
    std::string label;
  };

  GameSession() {
    namespace fs = std::filesystem;
    // As the application sets up its process.
    platform::MemoryPolicy::apply();
    storage_ = uniqueTempFolder();
    fs::create_directories(storage_);
    platform::Files::setFolder(platform::Files::Folder::Storage, storage_);
    // No desktop keyring answers: the guest's secret goes to the storage's credential file.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (storage_ / "no-bus").string()).c_str(), 1);
    std::ofstream(storage_ / "start.json")
        << R"({"currency": {"1": 100000, "2": 5000}, "tasks": [{"id": 2, "state": 1}]})";
    testsupport::TestServer::Options options;
    options.lifetimeSeconds = 3600;
    options.startFunKey = 99;
    options.seed = 7;
    options.startFixture = (storage_ / "start.json").string();
    server_ = std::make_unique<testsupport::TestServer>(options);
    if (!server_->running()) return;
    setenv(cc::vyx::velisse::Common::SERVER_SETTING, server_->url("/g1/").c_str(), 1);
    setenv(cc::vyx::velisse::Common::KEY_SETTING, testsupport::TestServer::kSignKey, 1);
    syncWall();
    platform::StageOptions o;
    o.width = kStageWidth;
    o.height = kStageHeight;
    o.attachToLoop = false;
    stage_ = platform::Stage::create(o);
    finish_ = glFinishFunction();
    app_ = std::make_shared<Velisse>();
    stage_->addChild(app_);
    platform::Event activate(platform::Event::ACTIVATE);
    stage_->dispatchEvent(activate);
    if (!until(startScreenShown, 60000)) {
      why_ = "the start screen did not come";
      return;
    }
    firstScreenRss_ = rssMb();
    auto start = std::dynamic_pointer_cast<cc::vyx::velisse::ui::QuickLoginUI>(nav()->ui());
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    start->quickEnter()->dispatchEvent(click);
    if (!until([] { return onMainScreen(); }, 60000)) {
      why_ = "the main screen did not come";
      return;
    }
    frames(90);
    ready_ = onMainScreen();
    if (!ready_) why_ = "something stayed open over the main screen";
  }
  ~GameSession() {
    if (app_) stage_->removeChild(app_);
    app_.reset();
    frame();
    stage_.reset();
    server_.reset();
    platform::Files::setFolder(platform::Files::Folder::Storage, {});
    std::error_code ec;
    std::filesystem::remove_all(storage_, ec);
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  const platform::StagePtr& stage() const { return stage_; }
  // The RSS in megabytes once the start screen showed.
  double firstScreenRss() const { return firstScreenRss_; }

  static std::shared_ptr<Navigator> nav() { return Navigator::getInstance(); }
  // Everything on the popup layer: popups, message boxes, the busy indicator.
  static int popupLayerSize() {
    auto layer = Navigator::popup();
    return layer ? layer->numChildren() : 0;
  }

  // One frame `ms` after the last: the loop's phases, then the whole stage drawn and waited for.
  void frame(double ms = kFrameMs) {
    clock_.advance(ms);
    // The requests' time is checked against the server's clock: the stepped clock's wall time
    // stays real, or a session of some minutes drifts past what the server takes.
    syncWall();
    platform::MainLoop::instance().runFrame();
    draw();
  }
  // The stage drawn whole as it stands, without the loop: no frame pump, timer, tween, reply or
  // frame listener runs, so nothing observes or moves the tree.
  void draw() {
    stage_->invalidate();
    stage_->draw();
    if (finish_) finish_();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // Frames (pausing a moment of real time between them, for replies) until `done` holds; whether
  // it did within `realMs` of real time.
  bool until(const std::function<bool()>& done, int realMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // The screens the main screen leads to, in the table's order of ids.
  static std::vector<Screen> screens() {
    std::vector<Screen> found;
    for (int id : ScreenTable::ids()) {
      const auto* entry = ScreenTable::find(id);
      bool opened = entry->kind == ScreenTable::Kind::Popup ||
                    (entry->kind == ScreenTable::Kind::Root && entry->child);
      if (!opened || !vorn::utils::ClassRegistry::find(entry->className)) continue;
      std::string simple = entry->className.substr(entry->className.rfind(':') + 1);
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(id));
      found.push_back({id, *entry, simple + "/" + hex});
    }
    return found;
  }

  // Opens the screen from the main screen as the game does and waits for its replies and its
  // pictures' first frames; nothing when it opened, else why not (a screen that needs what a
  // player does first and went on without showing).
  std::string open(const Screen& screen, int settleFrames = 30) {
    Navigator::flow(screen.id);
    bool shown = until([&] { return this->shown(screen) && !busy(); }, 8000);
    if (!shown) return "it did not stay open";
    frames(settleFrames);
    if (!this->shown(screen)) return "it closed by itself";
    return "";
  }
  // Back to the main screen, as the game's own way there leads (a screen opened from another
  // one, the girl screen's swap, first steps back to that one).
  bool close() {
    for (int step = 0; step < 3; ++step) {
      Navigator::flow(Navigator::GAME);
      // Either the main screen settles, or the way back stopped at another screen first.
      until([] { return onMainScreen() || nav()->current() != Navigator::GAME; }, 8000);
      frames(10);
      if (until([] { return onMainScreen(); }, 100)) return true;
    }
    return false;
  }

  bool shown(const Screen& screen) const {
    if (screen.entry.kind == ScreenTable::Kind::Popup) {
      auto open = nav()->alert();
      return open && open->className() == screen.entry.className && open->stage();
    }
    auto root = nav()->ui();
    return root && root->className() == screen.entry.className && root->scaleX() == 1 &&
           root->alpha() == 1;
  }
  // The object that shows the screen now, if it is shown.
  platform::DisplayObjectPtr shownObject(const Screen& screen) const {
    if (!shown(screen)) return nullptr;
    if (screen.entry.kind == ScreenTable::Kind::Popup) return nav()->alert();
    return nav()->ui();
  }
  // A request waits for its reply (the busy indicator shows).
  static bool busy() {
    auto bar = nav()->proBar();
    return bar && bar->stage();
  }

  static bool startScreenShown() {
    auto start = std::dynamic_pointer_cast<cc::vyx::velisse::ui::QuickLoginUI>(nav()->ui());
    return nav()->current() == Navigator::LOGIN_QUICK && start && start->quickEnter() &&
           start->quickEnter()->width() > 0 && !nav()->alert();
  }
  static bool onMainScreen() {
    auto main = cc::vyx::velisse::ui::MainUI::ui();
    return main && nav()->current() == Navigator::GAME && nav()->ui() == main &&
           main->scaleX() == 1 && main->alpha() == 1 && main->x() == 0 && main->scene() &&
           main->scene()->width() > 0 && !nav()->alert() && !busy();
  }

 private:
  void syncWall() {
    clock_.setWall(static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count()));
  }

  std::filesystem::path storage_;
  std::unique_ptr<testsupport::TestServer> server_;
  platform::ManualClock clock_{1000};
  platform::StagePtr stage_;
  std::shared_ptr<Velisse> app_;
  void (*finish_)() = nullptr;
  bool ready_ = false;
  std::string why_;
  double firstScreenRss_ = 0;
};

}  // namespace benchsupport
