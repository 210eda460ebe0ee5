#include <cstdio>
#include <exception>

#include "platform/Application.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = platform::Application::parse(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "velisse: %s\n%s\n", error.c_str(), platform::Application::usage());
    return 2;
  }
  try {
    platform::Application app(*options);
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velisse: %s\n", e.what());
    return 1;
  }
}
