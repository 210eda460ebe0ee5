#pragma once

#include <functional>
#include <memory>

#include "Velisse.h"
#include "platform/app/Application.h"

// What the executable does from its command line on: opens the platform application, puts the
// game's application class on its stage and runs frames until the game quits. A driver that
// plays the game from outside gets the running pieces before the first frame.
class Launcher {
 public:
  using Ready =
      std::function<void(platform::Application& app, const std::shared_ptr<Velisse>& game)>;

  Launcher() = delete;

  // The process's exit code: 0 after a quit, 2 for a wrong command line, 1 when the
  // application could not start.
  static int main(int argc, char** argv, const Ready& ready = {});
  // The help of --help: the options, and the settings read from the environment.
  static const char* usage();
};
