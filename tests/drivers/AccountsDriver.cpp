// Plays one start of the game as the executable runs it: waits for the start screen, taps quick
// enter through the stage's input injection, waits for the task-plot stand-in a player in the
// tutorial opens, then for the main screen with its transition over and its pictures in, and
// quits. It prints "logged-in <account>" when it got there and tells each step on stderr; with
// VELISSE_DRIVER_DUMP set it writes the display list and the role it shows to that file, as
// JSON. It gives up after VELISSE_DRIVER_LIMIT_MS of real time (default 60000), exiting with 3.
// With VELISSE_DRIVER_WALK=work it walks on from the main screen through the job board
// (WorkWalk.h), prints "worked <account>" when the job's reply reached the steps, and adds the
// walk's screens to the dump. The command line is the executable's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Launcher.h"
#include "WorkWalk.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PagesBar.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/SlideItem.h"
#include "cc/vyx/velisse/item/main/CounterItem.h"
#include "cc/vyx/velisse/item/main/ExpandItem.h"
#include "cc/vyx/velisse/item/main/MenuBtn.h"
#include "cc/vyx/velisse/item/main/PlayItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "platform/core/Event.h"
#include "platform/core/NativeApplication.h"
#include "platform/text/TextField.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using Clock = std::chrono::steady_clock;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;

enum class Phase { Start, Tapped, TaskPlot, Main, Walk, Done };

// Frames the main screen is left to stand before the last one is kept.
constexpr int STANDING_FRAMES = 5;

long limitMs() {
  const char* value = std::getenv("VELISSE_DRIVER_LIMIT_MS");
  long ms = value ? std::strtol(value, nullptr, 10) : 0;
  return ms > 0 ? ms : 60000;
}

std::string simpleName(const std::string& name) {
  return name.substr(name.rfind(':') + 1);
}

json node(const platform::DisplayObject& o) {
  json n = {{"class", simpleName(o.className())},
            {"x", o.x()},
            {"y", o.y()},
            {"w", o.width()},
            {"h", o.height()},
            {"visible", o.visible()}};
  if (const auto* text = dynamic_cast<const platform::TextField*>(&o)) n["text"] = text->text();
  if (const auto* picture = dynamic_cast<const item::Image*>(&o)) {
    if (const auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&picture->source());
        entry && *entry)
      n["source"] = (*entry)->path();
  }
  if (const auto* counter = dynamic_cast<const item::CounterItem*>(&o))
    n["value"] = counter->value();
  if (const auto* button = dynamic_cast<const item::Button*>(&o)) n["id"] = button->id();
  if (const auto* cell = dynamic_cast<const item::MenuBtn*>(&o)) n["icon"] = cell->icon();
  if (const auto* slider = dynamic_cast<const item::SlideItem*>(&o)) n["count"] = slider->count();
  if (const auto* dots = dynamic_cast<const item::PagesBar*>(&o)) {
    n["count"] = dots->count();
    n["index"] = dots->index();
  }
  if (const auto* contest = dynamic_cast<const item::PlayItem*>(&o)) n["value"] = contest->value();
  if (const auto* special = dynamic_cast<const item::ExpandItem*>(&o))
    n["job"] = special->entry() ? special->entry()->id() : 0;
  if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o)) {
    json children = json::array();
    for (int i = 0; i < box->numChildren(); ++i)
      if (auto child = box->getChildAt(i)) children.push_back(node(*child));
    n["children"] = children;
  }
  return n;
}

// What the login built, as the main screen should show it.
json roleOf() {
  const auto& role = cc::vyx::velisse::data::UserData::getInstance()->role();
  auto money = [&](int type) { return role->bag()->currency()->getCurrency(type)->value(); };
  json out = {{"acct", cc::vyx::velisse::data::UserData::getInstance()->acct()},
              {"funKey", Common::getFunKey()},
              {"cash", money(1)},
              {"gold", money(2)},
              {"ap", role->ap()->getAp(1)->value()},
              {"menu", Common::getMeun()},
              {"contest", role->job()->getType6() != nullptr},
              {"contestOpen", Common::contested()},
              {"work", WorkWalk::roleOf()}};
  json specials = json::array();
  if (auto line = role->job()->getType7())
    if (const auto* entries = line->specialJobs())
      for (const auto& entry : *entries)
        if (entry) specials.push_back(entry->id());
  out["specials"] = specials;
  return out;
}

// Every picture given a source shows it, and every frame has its pieces.
bool picturesIn(const platform::DisplayObject& o) {
  if (const auto* picture = dynamic_cast<const item::Image*>(&o)) {
    if (!std::holds_alternative<std::monostate>(picture->source()) && picture->width() <= 0)
      return false;
  }
  if (const auto* frame = dynamic_cast<const item::Scale9Grid*>(&o)) {
    if (frame->numChildren() == 0) return false;
  }
  if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o)) {
    for (int i = 0; i < box->numChildren(); ++i)
      if (auto child = box->getChildAt(i); child && !picturesIn(*child)) return false;
  }
  return true;
}

// The main screen is up: the transition over, no popup, every picture it shows in.
bool mainScreenStanding() {
  auto nav = Navigator::getInstance();
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  if (nav->current() != Navigator::GAME || !main || nav->ui() != main || nav->alert()) return false;
  if (main->scaleX() != 1 || main->alpha() != 1 || main->x() != 0) return false;
  if (!main->scene() || main->scene()->width() <= 0) return false;
  for (const auto& button : main->menu()->buttons())
    if (!button->picture() || button->picture()->width() <= 0) return false;
  return picturesIn(*main);
}

void tell(const char* step, Clock::time_point started) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  std::fprintf(stderr, "driver: %s after %lld ms\n", step, static_cast<long long>(ms));
}

}  // namespace

int main(int argc, char** argv) {
  auto phase = std::make_shared<Phase>(Phase::Start);
  auto standing = std::make_shared<int>(0);
  auto started = Clock::now();
  long limit = limitMs();
  const char* dumpPath = std::getenv("VELISSE_DRIVER_DUMP");
  std::string dump = dumpPath ? dumpPath : "";
  platform::Listener frame;
  auto walk =
      WorkWalk::wanted()
          ? std::make_shared<WorkWalk>([](const platform::DisplayObject& o) { return node(o); })
          : nullptr;
  return Launcher::main(
      argc, argv, [&](platform::Application& app, const std::shared_ptr<Velisse>&) {
        std::weak_ptr<platform::Stage> stage = app.stage();
        frame = platform::makeListener([stage, phase, standing, started, limit, dump,
                                        walk](platform::Event&) {
          auto screen = stage.lock();
          if (!screen || *phase == Phase::Done) return;
          auto elapsed =
              std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
          if (elapsed.count() > limit) {
            std::fprintf(stderr, "driver: gave up after %ld ms%s%s\n", limit,
                         walk ? " waiting for the work walk's " : "", walk ? walk->waiting() : "");
            *phase = Phase::Done;
            platform::NativeApplication::instance().exit(3);
            return;
          }
          auto nav = Navigator::getInstance();
          switch (*phase) {
            case Phase::Start: {
              auto start = std::dynamic_pointer_cast<cc::vyx::velisse::ui::QuickLoginUI>(nav->ui());
              if (nav->current() != Navigator::LOGIN_QUICK || !start || !start->quickEnter())
                return;
              const auto& button = start->quickEnter();
              // Its picture has arrived once it has a size.
              if (button->width() <= 0 || button->height() <= 0) return;
              tell("start screen", started);
              auto centre = button->localToGlobal({button->width() / 2, button->height() / 2});
              screen->injectMouseDown(centre.x, centre.y);
              screen->injectMouseUp(centre.x, centre.y);
              *phase = Phase::Tapped;
              return;
            }
            case Phase::Tapped:
              // The stand-in of the tutorial's plot is open for one frame, then steps back; a
              // player past the tutorial goes straight to the main screen.
              if (!Common::isLogin) return;
              if (nav->current() == Navigator::GAME_TASKING)
                tell("task plot", started);
              else if (nav->current() != Navigator::GAME)
                return;
              *phase = Phase::TaskPlot;
              return;
            case Phase::TaskPlot:
              if (!mainScreenStanding()) return;
              if (++*standing < STANDING_FRAMES) return;
              tell("main screen", started);
              *phase = walk ? Phase::Walk : Phase::Main;
              if (walk) return;
              break;
            case Phase::Walk:
              if (!walk->step(*screen)) return;
              tell(walk->reached() ? "work walk" : "work walk stopped", started);
              break;
            default:
              return;
          }
          if (!dump.empty()) {
            json out = {{"stage", {screen->stageWidth(), screen->stageHeight()}},
                        {"role", roleOf()},
                        {"tree", node(*screen)}};
            if (walk) out["walk"] = walk->dump();
            std::ofstream(dump) << out.dump(1);
          }
          std::printf("%s %s\n", walk ? (walk->reached() ? "worked" : "walk-stopped") : "logged-in",
                      cc::vyx::velisse::data::UserData::getInstance()->acct().c_str());
          std::fflush(stdout);
          *phase = Phase::Done;
          platform::NativeApplication::instance().exit(0);
        });
        app.stage()->addEventListener(platform::Event::ENTER_FRAME, frame);
      });
}
