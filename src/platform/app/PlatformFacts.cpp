/*
 * Answers questions about the system, screen and launch, mostly computed afresh at each call from
 * environment variables, uname, SDL, curl and /proc. An environment override comes first where one
 * exists, then the system's answer or a fixed default. Only the screen given to setScreen() and
 * the launch parameters are stored in the shared instance, and capabilityText() gathers many of
 * the facts into one text.
 */
#include "platform/app/PlatformFacts.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <curl/curl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/Value.h"
#include "platform/io/UrlEncoding.h"

namespace platform {

namespace {

// A variable set to an empty text counts as unset, so it cannot blank a fact.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

utsname systemName() {
  utsname name{};
  ::uname(&name);
  return name;
}

std::string architecture() {
  std::string machine = systemName().machine;
  // The length check admits i386 to i686 and the like; riscv64 matches nothing here or below and
  // is returned as it is.
  bool x86 = machine == "x86_64" || machine == "amd64" ||
             (machine.size() == 4 && machine[0] == 'i' && machine.ends_with("86"));
  if (x86) return "x86";
  if (machine.starts_with("arm") || machine == "aarch64") return "ARM";
  return machine;
}

// "zh_CN.UTF-8@x" gives "zh-CN", "de" gives "de"; "C" and "POSIX" say nothing.
std::optional<std::string> languageOfLocale(std::string locale) {
  // With no separator the position is npos and substr keeps the whole text; "C.UTF-8" becomes "C"
  // and is then dropped.
  locale = locale.substr(0, locale.find_first_of(".@:"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
  auto underscore = locale.find('_');
  if (underscore == std::string::npos) return locale;
  return locale.substr(0, underscore) + "-" + locale.substr(underscore + 1);
}

bool decodesMp3() {
  // The static runs Mix_Init once, at the first question, and keeps the answer.
  static const bool mp3 = (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0;
  return mp3;
}

std::string flag(bool value) {
  return value ? "t" : "f";
}

}  // namespace

PlatformFacts& PlatformFacts::instance() {
  static PlatformFacts facts;
  return facts;
}

std::string PlatformFacts::osDescription() const {
  if (auto os = environment("VELISSE_OS")) return *os;
  utsname name = systemName();
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::string PlatformFacts::manufacturer() const {
  return environment("VELISSE_MANUFACTURER").value_or("Linux");
}

std::string PlatformFacts::version() const {
  return environment("VELISSE_VERSION").value_or("LNX 1,0,0,0");
}

bool PlatformFacts::isDebugger() const {
  auto value = environment("VELISSE_DEBUGGER");
  // The match is exact: "TRUE" or "yes" count as false.
  return value && (*value == "1" || *value == "true");
}

std::string PlatformFacts::language() const {
  if (auto value = environment("VELISSE_LANGUAGE")) return *value;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    auto value = environment(name);
    if (!value) continue;
    // A locale that names no language passes the turn on: LC_ALL=C with LANG=de_DE.UTF-8 gives
    // "de-DE".
    if (auto language = languageOfLocale(*value)) return *language;
  }
  return "en";
}

std::string PlatformFacts::touchscreenType() const {
  return SDL_GetNumTouchDevices() > 0 ? "finger" : "none";
}

void PlatformFacts::setScreen(int width, int height, double dpi) {
  screenWidth_ = width;
  screenHeight_ = height;
  screenDpi_ = dpi;
}

// SDL is asked about display 0, and only once its video part is running; before that the answer is
// 0 unless setScreen() gave a width.
int PlatformFacts::screenResolutionX() const {
  if (screenWidth_ > 0) return screenWidth_;
  SDL_DisplayMode mode{};
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) return mode.w;
  return 0;
}

int PlatformFacts::screenResolutionY() const {
  if (screenHeight_ > 0) return screenHeight_;
  SDL_DisplayMode mode{};
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) return mode.h;
  return 0;
}

double PlatformFacts::screenDPI() const {
  if (screenDpi_ > 0) return screenDpi_;
  float horizontal = 0;
  // Only the horizontal DPI is read; a failed query or a 0 falls through to 72.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) == 0 &&
      horizontal > 0)
    return horizontal;
  return 72;
}

PlatformFacts::Capabilities PlatformFacts::capabilities() const {
  Capabilities c;
  // Counts the audio drivers built into SDL, not the devices present.
  c.hasAudio = SDL_GetNumAudioDrivers() > 0;
  c.cpuArchitecture = architecture();
  c.hasIME = true;  // SDL text input
  c.hasMP3 = decodesMp3();
  c.hostType = "Desktop";
  c.hasStreamingAudio = c.hasMP3;
  c.hasTLS = (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_SSL) != 0;
  return c;
}

// DP must stay the last field, since the text is promised to end with it. A 600 by 960 screen
// gives R the value 600x960.
std::string PlatformFacts::capabilityText() const {
  Capabilities c = capabilities();
  FormFields fields = {
      {"A", flag(c.hasAudio)},
      {"SA", flag(c.hasStreamingAudio)},
      {"MP3", flag(c.hasMP3)},
      {"AE", flag(c.hasAudioEncoder)},
      {"ACC", flag(c.hasAccessibility)},
      {"DEB", flag(isDebugger())},
      {"V", version()},
      {"M", manufacturer()},
      {"R", std::to_string(screenResolutionX()) + "x" + std::to_string(screenResolutionY())},
      {"COL", screenColor()},
      {"AR", numberToText(pixelAspectRatio())},
      {"OS", osDescription()},
      {"ARCH", c.cpuArchitecture},
      {"L", language()},
      {"IME", flag(c.hasIME)},
      {"PT", c.hostType},
      {"TLS", flag(c.hasTLS)},
      {"DP", numberToText(screenDPI())},
  };
  return UrlEncoding::encodeFields(fields);
}

std::uint64_t PlatformFacts::memoryInUse() const {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  // statm counts pages, total size first and resident second: 250 resident pages of 4096 bytes
  // give 1024000.
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

void PlatformFacts::setLaunchParameters(std::map<std::string, std::string> parameters) {
  launchParameters_ = std::move(parameters);
}

std::map<std::string, std::string> PlatformFacts::parseArguments(int argc,
                                                                 const char* const* argv) {
  std::map<std::string, std::string> parameters;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    auto eq = argument.find('=');
    // Plain options and text with nothing before the = are skipped; "a=b=c" gives a the value
    // "b=c", and a repeated name keeps its last value.
    if (eq == std::string::npos || eq == 0) continue;
    parameters[argument.substr(0, eq)] = argument.substr(eq + 1);
  }
  return parameters;
}

std::optional<std::string> PlatformFacts::launchParameter(const std::string& name) const {
  auto it = launchParameters_.find(name);
  if (it == launchParameters_.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform
