#include "Launcher.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/core/WorkerPool.h"

int Launcher::main(int argc, char** argv, const Ready& ready) {
  std::string error;
  auto options = platform::Application::parse(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "velisse: %s\n%s\n", error.c_str(), platform::Application::usage());
    return 2;
  }
  if (options->help) {
    std::printf("%s\n", platform::Application::usage());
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
