// Plays one start of the game as the executable runs it: waits for the start screen, taps quick
// enter through the stage's input injection, waits for the logged-in player and quits. It
// prints "logged-in <account>" when it got there; it gives up after VELISSE_DRIVER_LIMIT_MS of
// real time (default 60000), exiting with 3. The command line is the executable's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Launcher.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "platform/core/Event.h"
#include "platform/core/NativeApplication.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using Clock = std::chrono::steady_clock;

enum class Phase { Start, Tapped, Done };

long limitMs() {
  const char* value = std::getenv("VELISSE_DRIVER_LIMIT_MS");
  long ms = value ? std::strtol(value, nullptr, 10) : 0;
  return ms > 0 ? ms : 60000;
}

}  // namespace

int main(int argc, char** argv) {
  auto phase = std::make_shared<Phase>(Phase::Start);
  auto started = Clock::now();
  long limit = limitMs();
  platform::Listener frame;
  return Launcher::main(
      argc, argv, [&](platform::Application& app, const std::shared_ptr<Velisse>&) {
        std::weak_ptr<platform::Stage> stage = app.stage();
        frame = platform::makeListener([stage, phase, started, limit](platform::Event&) {
          auto screen = stage.lock();
          if (!screen || *phase == Phase::Done) return;
          auto elapsed =
              std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
          if (elapsed.count() > limit) {
            std::fprintf(stderr, "driver: gave up after %ld ms\n", limit);
            *phase = Phase::Done;
            platform::NativeApplication::instance().exit(3);
            return;
          }
          auto nav = Navigator::getInstance();
          if (*phase == Phase::Start) {
            auto start = std::dynamic_pointer_cast<cc::vyx::velisse::ui::QuickLoginUI>(nav->ui());
            if (nav->current() != Navigator::LOGIN_QUICK || !start || !start->quickEnter()) return;
            const auto& button = start->quickEnter();
            // Its picture has arrived once it has a size.
            if (button->width() <= 0 || button->height() <= 0) return;
            auto centre = button->localToGlobal({button->width() / 2, button->height() / 2});
            screen->injectMouseDown(centre.x, centre.y);
            screen->injectMouseUp(centre.x, centre.y);
            *phase = Phase::Tapped;
            return;
          }
          int at = nav->current();
          if (Common::isLogin && (at == Navigator::GAME || at == Navigator::GAME_TASKING)) {
            std::printf("logged-in %s\n",
                        cc::vyx::velisse::data::UserData::getInstance()->acct().c_str());
            std::fflush(stdout);
            *phase = Phase::Done;
            platform::NativeApplication::instance().exit(0);
          }
        });
        app.stage()->addEventListener(platform::Event::ENTER_FRAME, frame);
      });
}
