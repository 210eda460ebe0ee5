/*
 * Plays the game with moves drawn from a seeded generator and fails the run when replies or the
 * screen show that something is wrong. `frame` waits for rest, compares a signature of the display
 * tree with the one before, and lets `move` pick a Back key, a swipe or a tap. The transport
 * listeners only note the first problem in `fault_`; `frame` turns it into the failure. The latest
 * moves are kept in `lastMoves_`, which the hang watch reads from its own thread, so `movesLock_`
 * guards it.
 */
#include "RandomPlayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "Velisse.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/support/ScreenRest.h"
#include "cc/vyx/velisse/ui/UI.h"
#include "platform/core/ErrorEvent.h"
#include "platform/display/Keyboard.h"
#include "support/ScreenObjects.h"
#include "support/ScreenTap.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/system/System.h"

namespace {

using cc::vyx::velisse::Navigator;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
namespace item = cc::vyx::velisse::item;

// The exit code of a run the hang watch ends.
constexpr int kHangExit = 5;
// The hang report spells this limit out as "30 s", so the two must change together.
constexpr auto kHangLimit = std::chrono::seconds(30);
// Frames a screen stands at rest before the next move.
constexpr int kRestingFrames = 1;
// A screen that does not come to rest (a presentation running on, a picture still loading) is
// played on after this long: players tap through presentations too.
constexpr auto kLongestWait = std::chrono::milliseconds(150);
// The share of each kind of move; the rest are taps on something that takes the pointer.
constexpr double kBackShare = 0.04;
constexpr double kSwipeShare = 0.03;
// With the two shares above this makes 0.22, which leaves 0.78 for taps aimed at a target.
constexpr double kAnywhereShare = 0.15;
// Draws of a point on a target before another kind of move is made.
constexpr int kTargetDraws = 8;
// Refusals that mean the game and the server do not speak the same protocol (an unreadable
// form, a stale or unsigned one, a command the server does not know): no player causes them.
const std::set<std::string> kProtocolRefusals = {"301", "302", "303", "304", "305"};

std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Two draws of the random device fill the upper and lower halves of the seed. It is printed at the
// start, so a run's draws can be repeated by setting it.
std::uint64_t seedSetting() {
  std::string text = setting("VELISSE_DRIVER_SEED");
  if (!text.empty()) return std::strtoull(text.c_str(), nullptr, 10);
  std::random_device fresh;
  return (static_cast<std::uint64_t>(fresh()) << 32) ^ fresh();
}

// Unset, zero, negative or unreadable settings all give 2000 moves.
int movesSetting() {
  long n = std::strtol(setting("VELISSE_DRIVER_TAPS").c_str(), nullptr, 10);
  return n > 0 ? static_cast<int>(n) : 2000;
}

std::string point(const platform::Point& p) {
  return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
         std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

// Digits stand for one another: a countdown, a clock or a counter ticking by itself.
std::string withoutDigits(std::string text) {
  // "12:05" becomes "##:##". The length still counts, so going from 99 to 100 is a change.
  for (char& c : text)
    if (c >= '0' && c <= '9') c = '#';
  return text;
}

// Writes a node and its children as one line of text, with brackets for the nesting: a box holding
// a clock could give `Box[Label "##:##";];`. The keys listed below keep their digits, unlike the
// text, so a changed count or index does count as a change.
void sign(const json& node, std::string& out) {
  if (!node.is_object()) return;
  // A hidden node is left out with all its children, so changes the player cannot see do not pass
  // for progress.
  if (auto v = node.find("visible"); v != node.end() && v->is_boolean() && !v->get<bool>()) return;
  out += node.value("class", "?");
  if (auto t = node.find("text"); t != node.end() && t->is_string())
    out += " \"" + withoutDigits(t->get<std::string>()) + "\"";
  for (const char* key : {"source", "id", "icon", "count", "index", "job"})
    if (auto v = node.find(key); v != node.end()) out += std::string(" ") + key + "=" + v->dump();
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    out += "[";
    for (const auto& child : *children) sign(child, out);
    out += "]";
  }
  out += ";";
}

std::string where() {
  auto nav = Navigator::getInstance();
  auto name = [](const platform::DisplayObjectPtr& o) {
    return o ? testsupport::ScreenObjects::simpleClass(*o) : std::string("none");
  };
  std::string popups;
  if (auto layer = Navigator::popup())
    for (int i = 0; i < layer->numChildren(); ++i)
      popups += (popups.empty() ? "" : ", ") + name(layer->getChildAt(i));
  return "screen " + name(nav->ui()) + ", popups: " + (popups.empty() ? "none" : popups);
}

// A screen or popup runs a presentation of its own (flying chips, bars filling, a result).
bool presenting() {
  auto runs = [](const platform::DisplayObjectPtr& o) {
    auto view = std::dynamic_pointer_cast<cc::vyx::velisse::ui::UI>(o);
    return view && view->queue();
  };
  if (runs(Navigator::getInstance()->ui())) return true;
  auto layer = Navigator::popup();
  for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
    if (runs(layer->getChildAt(i))) return true;
  return false;
}

// The question the Back key asks, whose OK ends the game.
std::shared_ptr<item::AlertTip> quitQuestion() {
  // Found by comparing its body with the quit text in the current language, as other questions use
  // the same class. A tip without an OK button is passed over, so callers may use `okButton()`
  // unchecked.
  auto layer = Navigator::popup();
  if (!layer) return nullptr;
  std::string quit = Velisse::quitText(vorn::system::System::language().value_or(""));
  for (int i = 0; i < layer->numChildren(); ++i)
    if (auto tip = std::dynamic_pointer_cast<item::AlertTip>(layer->getChildAt(i));
        tip && tip->bodyText() && tip->bodyText()->text() == quit && tip->okButton())
      return tip;
  return nullptr;
}

}  // namespace

// Something to tap, with the part of it that is seen on the stage.
struct RandomPlayer::Target {
  platform::DisplayObjectPtr object;
  platform::Rectangle area;
};

RandomPlayer::RandomPlayer(Node node)
    : node_(std::move(node)),
      seed_(seedSetting()),
      wanted_(movesSetting()),
      random_(seed_),
      watch_(std::chrono::duration_cast<std::chrono::milliseconds>(kHangLimit), kHangExit, [this] {
        // Runs on the watch's thread while the main loop may be stuck, so it reads only the seed
        // and the moves under their lock. Code holding `movesLock_` must therefore never wait for
        // long, or this report would wait with it.
        std::lock_guard<std::mutex> hold(movesLock_);
        std::string text = "random player: no frame for 30 s\nrandom player: seed " +
                           std::to_string(seed_) + "\nrandom player: the last moves:\n";
        for (const auto& line : lastMoves_) text += "  " + line + "\n";
        return text;
      }) {}

RandomPlayer::~RandomPlayer() {
  // The transport may be gone with the game already: asking for it now would make another.
  auto transport = transport_.lock();
  if (!transport) return;
  // The listeners capture `this`, so they must not outlive the player on a transport that does.
  transport->removeEventListener(vorn::events::RequestEvent::COMPLETE, complete_);
  transport->removeEventListener(platform::ErrorEvent::IO_ERROR, ioError_);
  transport->removeEventListener(vorn::events::RequestEvent::REQUEST_TIMEOUT, timeout_);
}

bool RandomPlayer::wanted() {
  return setting("VELISSE_DRIVER_WALK") == "random";
}

// `frame` does not beat by itself: the caller has to, and until the first beat the watch does
// nothing.
void RandomPlayer::beat() {
  watch_.beat();
}

std::string RandomPlayer::signatureOf(const json& dump) {
  std::string out;
  sign(dump, out);
  return out;
}

// Tells why a reply is not one the game can deal with, or nothing if it is. A refusal the game has
// a text for is ordinary play and passes; code 303 is reported as a protocol fault before any text
// is looked up.
std::optional<std::string> RandomPlayer::unhandled(std::uint32_t cmd, const std::string& reply) {
  using cc::vyx::velisse::data::Reply;
  std::string command = "the reply to command " + std::to_string(cmd);
  // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next line.
  json decoded = json::parse(reply, nullptr, false);
  if (decoded.is_discarded() || !decoded.is_object())
    return command + " does not decode: " + reply.substr(0, 120);
  for (const char* key : {"error_code", "alert_code"}) {
    if (!Reply::isTrue(decoded, key)) continue;
    std::string code = Reply::toText(*Reply::find(decoded, key));
    if (kProtocolRefusals.count(code))
      return command + " refuses it as a protocol fault: " + key + " " + code;
    if (cc::vyx::velisse::Common::getConfigValue("error", code, "value").empty())
      return command + " has " + key + " " + code + ", which the game has no text for";
  }
  return std::nullopt;
}

void RandomPlayer::listenToReplies() {
  auto transport = vorn::net::HttpRequest::getInstance();
  transport_ = transport;
  complete_ = platform::makeListener([this](platform::Event& e) {
    auto* reply = dynamic_cast<vorn::events::RequestEvent*>(&e);
    // The first fault is kept, as later ones may only follow from it.
    if (!reply || !fault_.empty()) return;
    if (auto why = unhandled(reply->cmd(), reply->data())) fault_ = *why;
  });
  ioError_ = platform::makeListener([this](platform::Event&) {
    if (fault_.empty()) fault_ = "a request to the local server failed in transport";
  });
  timeout_ = platform::makeListener([this](platform::Event&) {
    if (fault_.empty()) fault_ = "a request to the local server timed out";
  });
  transport->addEventListener(vorn::events::RequestEvent::COMPLETE, complete_);
  transport->addEventListener(platform::ErrorEvent::IO_ERROR, ioError_);
  transport->addEventListener(vorn::events::RequestEvent::REQUEST_TIMEOUT, timeout_);
}

double RandomPlayer::unit() {
  // Shifting a 64-bit draw right by 11 leaves 53 bits, as many as a double holds exactly. Scaled
  // by 2^-53 they give a value from 0 up to but not including 1.
  return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

platform::Point RandomPlayer::anywhere(const platform::Stage& stage) {
  double x = unit() * stage.stageWidth();
  double y = unit() * stage.stageHeight();
  return {x, y};
}

bool RandomPlayer::atRest(platform::Stage& stage) {
  // Tweens, presentations, requests in flight and the screen's own unrest must all be over in the
  // same frame; one of them alone sets the count back to 0.
  bool rest = platform::Tweener::count() == 0 && !presenting() &&
              vorn::net::HttpRequest::getInstance()->inFlight() == 0 &&
              velisse_test::unrest(stage).empty();
  resting_ = rest ? resting_ + 1 : 0;
  return resting_ >= kRestingFrames;
}

bool RandomPlayer::frame(platform::Stage& stage) {
  if (!started_) {
    started_ = true;
    began_ = Clock::now();
    listenToReplies();
    std::printf("random player: seed %llu, %d moves\n", static_cast<unsigned long long>(seed_),
                wanted_);
    std::fflush(stdout);
  }
  // A failure is told once; later calls just return false.
  if (!failure_.empty()) return false;
  if (!fault_.empty()) {
    fail(fault_);
    return false;
  }
  bool rest = atRest(stage);
  // The first move waits for nothing. Later ones wait for rest, but at most `kLongestWait` since
  // the last move.
  if (moves_ > 0 && !rest && Clock::now() - moved_ < kLongestWait) return true;
  std::string signature = signatureOf(node_(stage));
  std::string here = where();
  // Judges the move made before, so it needs at least one. It stands ahead of the test for the
  // end, so that the last move is judged too.
  if (moves_ > 0) {
    unchanged_ = signature == lastSignature_ ? unchanged_ + 1 : 0;
    if (unchanged_ >= kStuckMoves) {
      fail(std::to_string(kStuckMoves) + " moves in a row changed nothing (" + here + ")");
      return false;
    }
  }
  lastSignature_ = std::move(signature);
  if (moves_ >= wanted_) {
    std::printf("random player: %d moves made (%s)\n", moves_, here.c_str());
    std::fflush(stdout);
    return false;
  }
  // Kept before the move, so `record` tells where the move was made and not where it led.
  lastWhere_ = std::move(here);
  move(stage);
  ++moves_;
  resting_ = 0;
  moved_ = Clock::now();
  return true;
}

void RandomPlayer::move(platform::Stage& stage) {
  // One draw is held against the running sum of the shares: 0.05 lies between 0.04 and 0.07 and
  // makes a swipe, 0.5 is past 0.22 and makes an aimed tap.
  double kind = unit();
  if (kind < kBackShare)
    back(stage);
  else if (kind < kBackShare + kSwipeShare)
    swipe(stage);
  else if (kind < kBackShare + kSwipeShare + kAnywhereShare)
    tapAnywhere(stage);
  else
    tapSomething(stage);
}

// Returns false, with nothing tapped or recorded, when the point would hit the OK that ends the
// game; the caller then decides what to do instead. The question's other parts may be tapped.
bool RandomPlayer::tap(platform::Stage& stage, const platform::Point& at, const std::string& what) {
  if (auto quit = quitQuestion()) {
    auto target = stage.targetAt(at);
    if (target && testsupport::ScreenObjects::holds(*quit->okButton(), *target)) return false;
  }
  record("tap " + point(at) + " " + what);
  testsupport::ScreenTap::tapAt(stage, at);
  return true;
}

void RandomPlayer::tapSomething(platform::Stage& stage) {
  std::vector<Target> targets;
  testsupport::ScreenObjects::each(stage, [&](const platform::DisplayObjectPtr& o) {
    using testsupport::ScreenObjects;
    if (!ScreenObjects::tappable(*o) || !ScreenObjects::shown(*o) || !ScreenObjects::reachable(*o))
      return;
    auto area = ScreenObjects::seen(*o, ScreenObjects::shownBounds(*o), stage);
    if (!area.isEmpty()) targets.push_back({o, area});
  });
  for (int draw = 0; draw < kTargetDraws && !targets.empty(); ++draw) {
    // With 7 targets a draw of 0.5 gives 3.5, cut to index 3. The `min` below keeps the index in
    // range should rounding reach the size.
    std::size_t at = static_cast<std::size_t>(unit() * static_cast<double>(targets.size()));
    const Target& target = targets[std::min(at, targets.size() - 1)];
    platform::Point p{target.area.x + unit() * target.area.width,
                      target.area.y + unit() * target.area.height};
    // Something else may lie over the target at this point, so the draw counts only if the stage
    // would give the tap to the target or something inside it.
    auto reached = stage.targetAt(p);
    if (!reached || !testsupport::ScreenObjects::holds(*target.object, *reached)) continue;
    if (tap(stage, p, "on " + testsupport::ScreenObjects::describe(*target.object))) return;
  }
  // Reached with no targets on the screen, or when every draw was covered or refused.
  tapAnywhere(stage);
}

void RandomPlayer::tapAnywhere(platform::Stage& stage) {
  platform::Point p = anywhere(stage);
  // A tap left out still counts as a move and is written down, so the numbering has no gaps.
  if (!tap(stage, p, "anywhere")) record("left the quit question's OK at " + point(p) + " alone");
}

void RandomPlayer::swipe(platform::Stage& stage) {
  platform::Point from = anywhere(stage);
  platform::Point to = anywhere(stage);
  if (auto quit = quitQuestion()) {
    // Either end on the OK drops the whole swipe, so neither a press nor a release lands there.
    for (const auto& p : {from, to}) {
      auto target = stage.targetAt(p);
      if (target && testsupport::ScreenObjects::holds(*quit->okButton(), *target)) {
        record("left the quit question's OK at " + point(p) + " alone");
        return;
      }
    }
  }
  record("swipe " + point(from) + " to " + point(to));
  testsupport::ScreenTap::swipe(stage, from, to, 4);
}

void RandomPlayer::back(platform::Stage& stage) {
  record("Back key");
  stage.injectKeyDown(platform::Keyboard::BACK);
  stage.injectKeyUp(platform::Keyboard::BACK);
}

void RandomPlayer::record(const std::string& line) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began_).count();
  // `moves_` goes up only after the move, hence the 1. For 12345 ms the time reads "12.3": 12
  // whole seconds, then 345 / 100 cut to 3.
  std::string told = "move " + std::to_string(moves_ + 1) + " at " + std::to_string(ms / 1000) +
                     "." + std::to_string(ms % 1000 / 100) + " s: " + line + " [" + lastWhere_ +
                     "]";
  std::printf("%s\n", told.c_str());
  std::fflush(stdout);
  // Taken only after the printing, so the hang report never waits for output to stdout.
  std::lock_guard<std::mutex> hold(movesLock_);
  lastMoves_.push_back(std::move(told));
  if (lastMoves_.size() > kToldMoves) lastMoves_.pop_front();
}

void RandomPlayer::fail(const std::string& why) {
  // Setting this ends the run: the next `frame` returns false at once.
  failure_ = why;
  std::lock_guard<std::mutex> hold(movesLock_);
  std::fprintf(stderr, "random player: failed after %d moves: %s\n", moves_, why.c_str());
  std::fprintf(stderr, "random player: seed %llu\nrandom player: the last moves:\n",
               static_cast<unsigned long long>(seed_));
  for (const auto& line : lastMoves_) std::fprintf(stderr, "  %s\n", line.c_str());
  std::fflush(stderr);
}
