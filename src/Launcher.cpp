#include "Launcher.h"

#include <cstdio>
#include <exception>
#include <string>

#include "cc/vyx/velisse/Navigator.h"
#include "platform/core/WorkerPool.h"
#include "usage.h"

const char* Launcher::usage() {
  return kUsageText;
}

int Launcher::main(int argc, char** argv, const Ready& ready) {
  std::string error;
  auto options = platform::Application::parse(argc, argv, &error);
  if (!options) {
    std::string text = usage();
    std::fprintf(stderr, "velisse: %s\n%s\n(--help describes the options and the settings)\n",
                 error.c_str(), text.substr(0, text.find('\n')).c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(usage(), stdout);
    return 0;
  }
  int status = 1;
  try {
    platform::Application app(*options);
    auto game = std::make_shared<Velisse>();
    app.stage()->addChild(game);
    if (ready) ready(app, game);
    status = app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velisse: %s\n", e.what());
  }
  // The screens and popups the navigator holds go now, while the services they call on their
  // way out (tweens, timers, frames, fonts, sounds) are still there. Left to the end of the
  // program, they would go with the navigator's static, after every service made later than
  // it: statics are destroyed in the reverse order of their making.
  cc::vyx::velisse::Navigator::dispose();
  // Background jobs end before the statics they may use are destroyed.
  platform::WorkerPool::instance().close();
  return status;
}
