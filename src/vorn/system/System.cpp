/*
 * Answers questions about the device by asking PlatformFacts on each call and reshaping the reply,
 * so platform facts are not cached here apart from the language. A single process-wide State holds
 * what the program itself decides: the root, the language and the frame rate. initialize() fills
 * it once from the stage and the platform, and the setters overwrite it afterwards. getPath() uses
 * the stored language, while DPW() and WIDE() combine the root's width with the density parsed by
 * dpiOf(). Before start-up, the root-dependent answers fall back to nothing or to a width of 0.
 */
#include "vorn/system/System.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/app/PlatformFacts.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/io/Files.h"
#include "platform/io/UrlEncoding.h"
#include "vorn/utils/DateTimer.h"
#include "vorn/utils/ReplaceUtil.h"

namespace vorn::system {

namespace {

// The member defaults are the state before start-up, which reset() restores by assigning a fresh
// State.
struct State {
  bool initialized = false;
  // Weak, so this does not keep the root alive: app() gives null once the root is gone, even
  // though initialized stays true.
  std::weak_ptr<display::IApp> app;
  std::optional<std::string> language;
  int frameRate = System::kStartFrameRate;
};

// Built on first use, so a call made during static initialization elsewhere still finds a
// constructed State.
State& state() {
  static State s;
  return s;
}

platform::PlatformFacts& facts() {
  return platform::PlatformFacts::instance();
}

// Splits at each single blank and starts with one empty word, so the result is never empty and
// back() is valid on it. "a  b" gives "a", "" and "b"; a trailing blank gives an empty last word.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ' ')
      out.emplace_back();
    else
      out.back().push_back(c);
  }
  return out;
}

bool versionIsIos() {
  return System::ver().find("IOS") != std::string::npos;
}

int fullWidthOfRoot() {
  auto root = System::app();
  return root ? root->fullWidth() : 0;
}

}  // namespace

void System::initialize(const std::shared_ptr<display::IApp>& value) {
  State& s = state();
  if (s.initialized) return;
  // Set before the root is looked at, so a call with null also uses up the one start-up; only
  // reset() allows another.
  s.initialized = true;
  s.app = value;
  if (value) {
    // Rounded to the nearest whole rate, so 29.97 becomes 30. Without a root or a stage the value
    // already in State stays.
    if (auto stage = value->stage())
      s.frameRate = static_cast<int>(std::lround(stage->frameRate()));
  }
  // Replaces a language given to setLanguage() before start-up, so an override has to come after
  // this call.
  s.language = facts().language();
  // Called for its effect of starting the game clock; the value is not needed.
  gameTimer();
}

bool System::initialized() {
  return state().initialized;
}

std::shared_ptr<display::IApp> System::app() {
  return state().app.lock();
}

void System::reset() {
  state() = State{};
}

std::string System::system() {
  auto parts = words(facts().osDescription());
  std::string out;
  // Stops before the last word, which device() reads instead. "iPhone OS 9.3 iPhone3,1" gives
  // "iPhoneOS9.3"; a single word gives "".
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) out += parts[i];
  return out;
}

std::string System::device() {
  std::string word = words(facts().osDescription()).back();
  if (word.empty()) return UNKNOWN;
  // The first family found inside the word wins, so a bare name placed earlier would hide its
  // models. "iPhone3,1" passes "iPhone1,1", "iPhone1" and "iPhone2" and returns "iPhone3".
  static constexpr std::array kFamilies = {
      IPHONE_1G, IPHONE_3G, IPHONE_3GS,  IPHONE_4, IPHONE_4S, IPHONE_5PLUS, TOUCH_1G,  TOUCH_2G,
      TOUCH_3G,  TOUCH_4G,  TOUCH_5PLUS, IPAD_1,   IPAD_2,    IPAD_3,       IPAD_4PLUS};
  for (const char* family : kFamilies) {
    if (word.find(family) != std::string::npos) return family;
  }
  return word;
}

std::string System::SVD() {
  return facts().manufacturer() + " " + facts().version() + " " +
         (facts().isDebugger() ? "true" : "false");
}

std::string System::ver() {
  return facts().version();
}

bool System::isDebuger() {
  return facts().isDebugger();
}

// The reference points into the process-wide State, so a caller that keeps it sees later changes;
// copy the value to hold on to it.
const std::optional<std::string>& System::language() {
  return state().language;
}

void System::setLanguage(std::string value) {
  state().language = std::move(value);
}

std::string System::touchscreenType() {
  return facts().touchscreenType();
}

std::optional<std::string> System::getValue(const std::string& value) {
  if (!app()) return std::nullopt;
  return facts().launchParameter(value);
}

double System::dpiOf(std::string_view capabilityText) {
  // Field by field, so an encoded "&" inside another field's value cannot pose as a field, and
  // the number ends where the next field begins.
  for (const auto& [name, value] : platform::UrlEncoding::decodeFields(capabilityText)) {
    // The first "DP" field decides the result, even when its value is not a number.
    if (name != "DP") continue;
    double number = 0;
    const char* begin = value.data();
    const char* end = begin + value.size();
    auto [ptr, ec] = std::from_chars(begin, end, number);
    // The number must fill the whole value: "326" gives 326, while "326dpi" stops at the "d" and
    // gives NaN. from_chars ignores the locale, so the decimal sign is always a point.
    if (ec == std::errc() && ptr == end && !value.empty()) return number;
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::numeric_limits<double>::quiet_NaN();
}

double System::DPI() {
  return dpiOf(facts().capabilityText());
}

// Scales pixels to a base density of 163 on iOS and 160 elsewhere: 640 pixels at 326 DPI on iOS
// give 640 * 163 / 326 = 320. An unknown density makes the result NaN, even without a root.
double System::DPW() {
  return fullWidthOfRoot() * (versionIsIos() ? 163.0 : 160.0) / DPI();
}

double System::WIDE() {
  return fullWidthOfRoot() / DPI();
}

std::string System::R() {
  return std::to_string(facts().screenResolutionX()) + "x" +
         std::to_string(facts().screenResolutionY());
}

double System::RX() {
  return facts().screenResolutionX();
}

double System::RY() {
  return facts().screenResolutionY();
}

double System::AR() {
  return facts().pixelAspectRatio();
}

std::string System::COLOR() {
  return facts().screenColor();
}

bool System::A() {
  return facts().capabilities().hasAudio;
}
bool System::ACC() {
  return facts().capabilities().hasAccessibility;
}
bool System::AE() {
  return facts().capabilities().hasAudioEncoder;
}
std::string System::ARCH() {
  return facts().capabilities().cpuArchitecture;
}
bool System::AVD() {
  return facts().capabilities().avHardwareDisable;
}
bool System::EV() {
  return facts().capabilities().hasEmbeddedVideo;
}
std::string System::IDC() {
  return facts().capabilities().maxLevelIDC;
}
bool System::IME() {
  return facts().capabilities().hasIME;
}
bool System::MP3() {
  return facts().capabilities().hasMP3;
}
bool System::PR() {
  return facts().capabilities().hasPrinting;
}
std::string System::PT() {
  return facts().capabilities().hostType;
}
bool System::SA() {
  return facts().capabilities().hasStreamingAudio;
}
bool System::SB() {
  return facts().capabilities().hasScreenBroadcast;
}
bool System::SP() {
  return facts().capabilities().hasScreenPlayback;
}
bool System::SV() {
  return facts().capabilities().hasStreamingVideo;
}
bool System::TLS() {
  return facts().capabilities().hasTLS;
}
bool System::VE() {
  return facts().capabilities().hasVideoEncoder;
}
bool System::isEmbeddedInAcrobat() {
  return facts().capabilities().embeddedInDocumentViewer;
}

double System::getMemory(std::string_view type) {
  auto bytes = static_cast<double>(facts().memoryInUse());
  if (type == "KB") return bytes / 1024.0;
  if (type == "MB") return bytes / (1024.0 * 1024.0);
  return bytes;
}

int System::frameRate() {
  return state().frameRate;
}

void System::setFrameRate(int value) {
  // Stored even when no stage can take it yet; a later initialize() with a stage replaces it by
  // that stage's own rate.
  state().frameRate = value;
  if (auto root = app()) {
    if (auto stage = root->stage()) stage->setFrameRate(value);
  }
}

double System::timer() {
  return platform::Clock::wallMs();
}

double System::gameTimer() {
  return utils::DateTimer::timer();
}

std::string System::getPath(std::string_view value, int type, bool sys) {
  const std::string relative =
      utils::ReplaceUtil::replacePath(value, state().language.value_or(""));
  using Folder = platform::Files::Folder;
  std::optional<std::filesystem::path> file;
  if (type == 1) {
    file = platform::Files::resolve(Folder::Storage, relative);
    // The application folder is tried only when storage accepted the path but holds no such file.
    // That second path is not checked for existence, so the caller may get the name of a missing
    // file.
    if (file && !platform::Files::exists(Folder::Storage, relative))
      file = platform::Files::resolve(Folder::Application, relative);
  } else if (type == 2) {
    file = platform::Files::resolve(Folder::Storage, relative);
  } else {
    return relative;
  }
  if (!file) return "";
  // sys matters only when the description contains "IOS"; on other platforms a URL comes back even
  // with sys true.
  if (sys && System::SVD().find("IOS") != std::string::npos) return file->string();
  return platform::Files::urlOf(*file);
}

}  // namespace vorn::system
