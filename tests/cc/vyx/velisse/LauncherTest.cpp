// The executable's run as Launcher::main makes it, up to the end of the process: what the game
// still holds when its loop ends goes while the services it calls on its way out are there.
#include "Launcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using cc::vyx::velisse::Navigator;

// A band whose piece is sliding, and which stops the slide when it goes, as the girl screens'
// columns do.
class SlidingBand : public cc::vyx::velisse::item::AlertItem {
 public:
  SlidingBand() : piece_(std::make_shared<platform::Sprite>()) {
    platform::TweenVars slide;
    slide.properties = {{"x", 100}};
    platform::Tweener::to(piece_, 60, std::move(slide));
  }
  ~SlidingBand() override { platform::Tweener::killTweensOf(piece_); }

 private:
  std::shared_ptr<platform::Sprite> piece_;
};

int launch(const Launcher::Ready& ready) {
  std::vector<std::string> args = {"velisse", "--headless", "--frames", "3"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return Launcher::main(static_cast<int>(args.size()), argv.data(), ready);
}

TEST(LauncherDeathTest, APopupTheNavigatorHoldsAtTheEndGoesBeforeTheTweensItStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
#if defined(__SANITIZE_ADDRESS__)
        // A run cut after three frames leaves the first flow's one-second wait pending, its timer
        // and the sleep singleton holding each other: the leak check at exit would end the child
        // with its report, and what this test looks at is the crash on the way out.
        __lsan_disable();
#endif
        int status = launch([](platform::Application&, const std::shared_ptr<Velisse>&) {
          // The navigator is made before the first tween, as in a game, whose navigator the
          // application class makes first: its static goes after the tweens' at exit.
          Navigator::getInstance();
          Navigator::notice(std::make_shared<SlidingBand>());
        });
        // The statics go on the way out of the process.
        std::exit(status == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
