#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Stage.h"

namespace platform {

// Command-line settings of the executable, kept by later layers for automated runs.
struct ApplicationOptions {
  bool help = false;         // --help, -h: print the usage and run nothing
  bool headless = false;     // --headless: no window, offscreen drawing
  std::uint64_t frames = 0;  // --frames N: quit after N frames (0: run until quit)
  std::string screenshot;    // --screenshot FILE: the last frame as PNG
  int windowWidth = 600;     // --window WxH
  int windowHeight = 960;
};

// Starts the platform: parses the options, opens the stage and runs the main loop.
class Application {
 public:
  // Nothing (and a message in `error`) when an option is unknown or malformed. The options'
  // help is the executable's (src/usage.txt), beside the game's settings.
  static std::optional<ApplicationOptions> parse(int argc, const char* const* argv,
                                                 std::string* error = nullptr);

  // Throws std::runtime_error when a window was asked for and no display can be opened.
  explicit Application(const ApplicationOptions& options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  const std::shared_ptr<Stage>& stage() const { return stage_; }
  const ApplicationOptions& options() const { return options_; }
  // Runs frames until NativeApplication::exit() or the frame count; writes the screenshot.
  // Returns the exit code (1 when the screenshot could not be written).
  int run();

  // Writes a picture as a PNG file.
  static bool writePng(const BitmapData& picture, const std::string& path);

 private:
  static std::string noDisplayMessage();

  ApplicationOptions options_;
  std::shared_ptr<Stage> stage_;
};

}  // namespace platform
