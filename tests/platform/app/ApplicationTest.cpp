/*
 * Checks the application's command line and its main loop. The parsing test feeds argument lists
 * through a helper and looks at the options or the error text that come back. The other two tests
 * fill in the options directly, run a headless application and check how the loop ends: after a
 * set number of frames with a screenshot written, or when a listener asks to exit.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/NativeApplication.h"
#include "platform/display/Sprite.h"

using namespace platform;

namespace {
// The program name goes in front because a real argv holds it at index 0. The list is taken by
// value, so the caller's own stays unchanged.
std::optional<ApplicationOptions> parse(std::vector<const char*> args, std::string* error) {
  args.insert(args.begin(), "velisse");
  return Application::parse(static_cast<int>(args.size()), args.data(), error);
}
}  // namespace

TEST(Application, ParsesTheAutomationOptions) {
  std::string error;
  auto o = parse({"--headless", "--frames", "30", "--screenshot", "out.png", "--window", "320x480"},
                 &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 30u);
  EXPECT_EQ(o->screenshot, "out.png");
  EXPECT_EQ(o->windowWidth, 320);
  EXPECT_EQ(o->windowHeight, 480);

  // With no arguments the defaults show: frames is 0, which sets no limit, as the quitting test
  // below relies on.
  auto d = parse({}, &error);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->headless);
  EXPECT_EQ(d->frames, 0u);
  EXPECT_EQ(d->windowWidth, 600);
  EXPECT_EQ(d->windowHeight, 960);
  EXPECT_FALSE(d->help);
  for (const char* help : {"--help", "-h"}) {
    auto h = parse({"--headless", help}, &error);
    ASSERT_TRUE(h) << help;
    EXPECT_TRUE(h->help);
  }

  // These cover a missing value, a negative number, trailing characters, a size with no height, a
  // zero width ("0x10" reads as 0 by 10), a size without digits and an unknown option.
  for (std::vector<const char*> bad : {std::vector<const char*>{"--frames"},
                                       {"--frames", "-3"},
                                       {"--frames", "3x"},
                                       {"--window", "600"},
                                       {"--window", "0x10"},
                                       {"--window", "axb"},
                                       {"--screenshot"},
                                       {"--colour"}}) {
    // Cleared on each turn, so a message left by the previous case cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(parse(bad, &error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(Application, RunsHeadlessFramesAndWritesTheLastFrameAsPng) {
  // A folder of this process's own: builds side by side run this test at the same time.
  auto dir =
      std::filesystem::temp_directory_path() / ("velisse-app-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = (dir / "shot.png").string();
  // A picture left by an earlier run would otherwise let the test pass without a new one being
  // written.
  std::filesystem::remove(file);
  ApplicationOptions o;
  o.headless = true;
  o.frames = 3;
  o.screenshot = file;
  o.windowWidth = 120;
  o.windowHeight = 80;
  Application app(o);
  auto square = std::make_shared<Sprite>();
  square->graphics().beginFill(0xFF0000);
  square->graphics().drawRect(0, 0, 10, 10);
  app.stage()->addChild(square);
  EXPECT_EQ(app.run(), 0);
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 120);
  EXPECT_EQ(png->h, 80);
  SDL_FreeSurface(png);
  std::filesystem::remove_all(dir);
}

TEST(Application, QuittingEndsTheLoopWithCodeZero) {
  ApplicationOptions o;
  o.headless = true;
  o.windowWidth = 60;
  o.windowHeight = 60;
  Application app(o);
  int frames = 0;
  // The sprite is never added to the stage, so this also relies on ENTER_FRAME reaching objects
  // outside the display list.
  auto s = std::make_shared<Sprite>();
  s->addEventListener(Event::ENTER_FRAME, makeListener([&](Event&) {
                        if (++frames == 2) NativeApplication::instance().exit(0);
                      }));
  EXPECT_EQ(app.run(), 0);
  // Exactly 2 shows that no further frame ran after the exit request.
  EXPECT_EQ(frames, 2);
}
