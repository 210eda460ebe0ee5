#include "Launcher.h"

#include <cstdio>
#include <exception>
#include <string>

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
  // Background jobs end before the statics they may use are destroyed.
  platform::WorkerPool::instance().close();
  return status;
}
