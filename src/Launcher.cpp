#include "Launcher.h"

#include <cstdio>
#include <exception>
#include <string>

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
  try {
    platform::Application app(*options);
    auto game = std::make_shared<Velisse>();
    app.stage()->addChild(game);
    if (ready) ready(app, game);
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velisse: %s\n", e.what());
    return 1;
  }
}
