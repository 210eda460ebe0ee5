/*
 * Turns the command line into options, opens the stage from them and drives the main loop to an
 * exit code. parse() comes first and reports errors as text, the constructor throws when a wanted
 * window has no display, and run() writes the screenshot from the stage's last frame once the loop
 * has ended.
 */
#include "platform/app/Application.h"

#include <SDL2/SDL.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/app/MemoryPolicy.h"
#include "platform/core/MainLoop.h"
#include "platform/io/PictureEncoder.h"

namespace platform {

namespace {
// The whole text must be digits: "12x", "-1", an empty text and a value beyond 64 bits all fail.
bool parseNumber(const char* s, std::uint64_t& out) {
  const char* end = s + std::strlen(s);
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// "600x960" splits at the first x into 600 and 960; "6x0x9" fails, as "0x9" is not all digits. The
// outputs change only on success, so a failed parse leaves them as they were.
bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  std::uint64_t a = 0, b = 0;
  if (!parseNumber(s.substr(0, x).c_str(), a) || !parseNumber(s.substr(x + 1).c_str(), b))
    return false;
  if (a == 0 || b == 0 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}
}  // namespace

std::optional<ApplicationOptions> Application::parse(int argc, const char* const* argv,
                                                     std::string* error) {
  ApplicationOptions o;
  auto fail = [&](const std::string& message) -> std::optional<ApplicationOptions> {
    if (error) *error = message;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Steps i past the option's value so the loop does not read it as an option; null when the
    // option is last.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--frames") {
      const char* v = value();
      if (!v || !parseNumber(v, o.frames)) return fail("--frames needs a whole number");
    } else if (arg == "--screenshot") {
      const char* v = value();
      if (!v || !*v) return fail("--screenshot needs a file name");
      o.screenshot = v;
    } else if (arg == "--window") {
      const char* v = value();
      if (!v || !parseSize(v, o.windowWidth, o.windowHeight))
        return fail("--window needs a size such as 600x960");
    } else {
      return fail("unknown option " + arg);
    }
  }
  return o;
}

Application::Application(const ApplicationOptions& options) : options_(options) {
  MemoryPolicy::apply();
  StageOptions so;
  so.width = options.windowWidth;
  so.height = options.windowHeight;
  so.headless = options.headless;
  so.backend = StageOptions::Backend::OpenGL;
  // run() needs the last frame only for a screenshot.
  so.keepLastFrame = !options.screenshot.empty();
  try {
    stage_ = Stage::create(so);
  } catch (const std::runtime_error& e) {
    // The message advises --headless, which is no help to a run that already has it, so the first
    // error passes on.
    if (options.headless) throw;
    throw std::runtime_error(noDisplayMessage());
  }
  // Without a display SDL may settle on a driver that shows nothing; a window was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  // A driver named in SDL_VIDEODRIVER is the user's choice and stands, even dummy or offscreen.
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (!options.headless && driver && !(chosen && *chosen) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    throw std::runtime_error(noDisplayMessage());
}

std::string Application::noDisplayMessage() {
  return "no display could be opened; run with --headless to play without a window";
}

Application::~Application() = default;

int Application::run() {
  MainLoop& loop = MainLoop::instance();
  loop.run(options_.frames);
  int code = loop.exitCode();
  if (!options_.screenshot.empty()) {
    auto frame = stage_->lastFrame();
    if (!frame || !writePng(*frame, options_.screenshot)) {
      std::fprintf(stderr, "velisse: could not write %s\n", options_.screenshot.c_str());
      // A failure code from the loop outranks the screenshot's 1.
      return code != 0 ? code : 1;
    }
  }
  return code;
}

bool Application::writePng(const BitmapData& picture, const std::string& path) {
  if (picture.width() == 0 || picture.height() == 0) return false;
  auto png = PictureEncoder::png(picture.width(), picture.height(), picture.pixels().data());
  if (!png) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  // Closing flushes the buffer, so a full disk shows in the stream state tested next.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace platform
