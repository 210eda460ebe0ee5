#include <cstdio>
#include <exception>
#include <memory>

#include "platform/app/Application.h"
#include "vorn/display/App.h"
#include "vorn/display/AppMode.h"

namespace {

// The root the executable opens: full screen, interactive, unscaled, in portrait.
class Root : public vorn::display::App {
 public:
  Root()
      : App(vorn::display::AppMode::FULL_SCREEN | vorn::display::AppMode::SCREEN_INTERACTIVE |
            vorn::display::AppMode::MODE_NOSCALE) {}

 protected:
  void init() override {}
};

}  // namespace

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
    app.stage()->addChild(std::make_shared<Root>());
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velisse: %s\n", e.what());
    return 1;
  }
}
