#include <cstdio>
#include <exception>
#include <memory>

#include "Velisse.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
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
    app.stage()->addChild(std::make_shared<Velisse>());
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velisse: %s\n", e.what());
    return 1;
  }
}
