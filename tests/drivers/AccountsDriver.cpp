// Plays one start of the game as the executable runs it, tapping through the stage's pointer
// input as a player does (DriverTour): the start screen, quick enter, the tutorial's plot a new
// player opens, played a line at a time (TutorialWalk), the main screen; with
// VELISSE_DRIVER_WALK=tour, also the server choice and a wrong account login before, and every
// button of the main screen after; with the name of a feature walk (FeatureWalks: work, ranks,
// study, date, date-finish, bag, tasks, awords, day, ...), that walk from the main screen on,
// whose screens go into the dump (its "walk", the study's result rows in its "study"). Every
// screen reached is held at rest to the screen checks (DriverWalk tells each finding on stderr).
// It prints "logged-in <account>" once on the main screen without a feature walk, or the walk's
// word and the account once it has ended ("walk-stopped" when it did not reach its end; "stopped-at
// <row>" when VELISSE_DRIVER_STOP_AT_ROW stopped it in the plot), and tells each step on stderr;
// with =random, the seeded random player from the main screen on (RandomPlayer), which ends with
// "played <account>" or, with exit code 6, "random-failed <account>"; with
// VELISSE_DRIVER_DUMP set it writes the display list, the role it shows and the plot's lines to
// that file, as JSON, and with VELISSE_DRIVER_SHEET the contact sheet of every screen checked. It
// exits with 0 when the walk ended, 4 when a step could not be taken and 3 after
// VELISSE_DRIVER_LIMIT_MS of real time (default 60000). The command line is the executable's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "AwordsWalk.h"
#include "BagWalk.h"
#include "DateWalk.h"
#include "DayWalk.h"
#include "DriverTour.h"
#include "DriverWalk.h"
#include "FeatureWalks.h"
#include "Launcher.h"
#include "RandomPlayer.h"
#include "RunEnd.h"
#include "TutorialWalk.h"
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
#include "platform/core/Event.h"
#include "platform/text/TextField.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using Clock = std::chrono::steady_clock;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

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
    n["children"] = std::move(children);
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
              {"name", role->name()},
              {"work", WorkWalk::roleOf()},
              {"date", DateWalk::roleOf()},
              {"bag", BagWalk::roleOf()},
              {"rewards", AwordsWalk::roleOf()},
              {"day", DayWalk::roleOf()}};
  json girls = json::array();
  for (const auto& girl : role->girls()->list())
    if (girl) girls.push_back({{"id", girl->id()}, {"name", girl->name()}});
  out["girls"] = girls;
  json tasks = json::array();
  for (const auto& task : role->tasks()->list())
    if (task) tasks.push_back(task->id());
  out["tasks"] = tasks;
  json props = json::array();
  for (const auto& prop : role->bag()->list()->list())
    if (prop)
      props.push_back({{"team", prop->type()}, {"id", prop->id()}, {"count", prop->count()}});
  out["props"] = props;
  json specials = json::array();
  if (auto line = role->job()->getType7())
    if (const auto* entries = line->specialJobs())
      for (const auto& entry : *entries)
        if (entry) specials.push_back(entry->id());
  out["specials"] = specials;
  return out;
}

void tell(const char* step, Clock::time_point started) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  std::fprintf(stderr, "driver: %s after %lld ms\n", step, static_cast<long long>(ms));
}

}  // namespace

int main(int argc, char** argv) {
  auto started = Clock::now();
  long limit = limitMs();
  std::string dump = setting("VELISSE_DRIVER_DUMP");
  std::string sheet = setting("VELISSE_DRIVER_SHEET");
  bool touring = setting("VELISSE_DRIVER_WALK") == "tour";
  std::unique_ptr<DriverWalk> walk;
  auto tutorial = std::make_shared<TutorialWalk>();
  RunEnd runEnd;
  platform::Listener frame;
  std::shared_ptr<FeatureWalk> feature = FeatureWalks::make(
      setting("VELISSE_DRIVER_WALK"), [](const platform::DisplayObject& o) { return node(o); });
  auto acct = [] { return cc::vyx::velisse::data::UserData::getInstance()->acct(); };
  auto player =
      RandomPlayer::wanted()
          ? std::make_shared<RandomPlayer>([](const platform::DisplayObject& o) { return node(o); })
          : nullptr;
  return Launcher::main(
      argc, argv, [&](platform::Application& app, const std::shared_ptr<Velisse>& game) {
        std::weak_ptr<platform::Stage> stage = app.stage();
        walk = std::make_unique<DriverWalk>(stage, game->popupLayer(), started);
        auto writeDump = [stage, dump, tutorial, feature, player] {
          auto screen = stage.lock();
          if (!screen || dump.empty()) return;
          json out = {{"stage", {screen->stageWidth(), screen->stageHeight()}},
                      {"role", roleOf()},
                      {"plot", tutorial->lines()},
                      {"tree", node(*screen)}};
          if (feature) feature->dumped(out);
          if (player)
            out["walk"] = {{"seed", std::to_string(player->seed())},
                           {"moves", player->moves()},
                           {"failure", player->failure()}};
          std::ofstream(dump) << out.dump(1);
        };
        // A feature walk writes its dump and its line once it has ended.
        auto atMain = [&, writeDump, stage] {
          if (feature) {
            feature->add(*walk, stage);
            return;
          }
          writeDump();
          std::printf("logged-in %s\n", acct().c_str());
          std::fflush(stdout);
        };
        if (touring)
          DriverTour::tour(*walk, app.stage(), atMain);
        else
          DriverTour::login(*walk, app.stage(), atMain);
        frame = platform::makeListener([&, stage, writeDump, started, limit](platform::Event&) {
          if (runEnd.frame()) return;
          if (player) player->beat();
          auto end = [&](int code) {
            if (!sheet.empty() && !walk->checks().writeSheet(sheet))
              std::fprintf(stderr, "driver: could not write %s\n", sheet.c_str());
            runEnd.request(code);
          };
          auto elapsed =
              std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
          if (elapsed.count() > limit) {
            std::fprintf(stderr, "driver: gave up after %ld ms\n", limit);
            end(3);
            return;
          }
          // A story plays on once its first line has been checked.
          if (walk->playingStories()) {
            if (auto screen = stage.lock(); screen && tutorial->step(*screen)) {
              tell("stopped in the plot", started);
              writeDump();
              std::printf("stopped-at %s\n", tutorial->stopRow().c_str());
              std::fflush(stdout);
              end(0);
              return;
            }
          }
          if (walk->frame()) return;
          if (player && !walk->stopped()) {
            if (auto screen = stage.lock(); screen && player->frame(*screen)) return;
            writeDump();
            std::printf("%s %s\n", player->failed() ? "random-failed" : "played", acct().c_str());
            std::fflush(stdout);
            end(player->failed() ? 6 : 0);
            return;
          }
          if (feature) {
            writeDump();
            std::printf("%s %s\n", feature->ended().c_str(), acct().c_str());
            std::fflush(stdout);
          }
          end(walk->stopped() ? 4 : 0);
        });
        app.stage()->addEventListener(platform::Event::ENTER_FRAME, frame);
      });
}
