#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "cc/vyx/velisse/support/ScreenAllowances.h"
#include "cc/vyx/velisse/support/ScreenRest.h"
#include "platform/display/Stage.h"
#include "support/ScreenCheck.h"
#include "support/ScreenExpect.h"
#include "support/ScreenTap.h"
#include "vorn/ui/containers/View.h"

namespace velisse_test {

// The screen checks as an in-process walk uses them: each screen it reaches is waited for until
// at rest and held to legibility and fit; taps go through the stage; at the end the contact
// sheet is written beside the walks' dumps, named after the test.
//
//   ASSERT_TRUE(walk.tap(*screen, start->quickEnter()));
//   EXPECT_TRUE(walk.screen(*screen, "main screen", app->popupLayer().get(), [&] { frame(); }));
class ScreenWalk {
 public:
  // Steps frames (`step` runs one) until the screen is at rest, then checks it.
  // `popupLayer` is the application's popup layer, whose pane holds the popups.
  ::testing::AssertionResult screen(platform::Stage& stage, const std::string& label,
                                    const vorn::ui::containers::View* popupLayer,
                                    const std::function<void()>& step) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (std::string why = unrest(stage); !why.empty(); why = unrest(stage)) {
      if (std::chrono::steady_clock::now() >= until)
        return ::testing::AssertionFailure() << label << ": the screen never came to rest: " << why;
      step();
      // Pictures arrive from worker threads in real time.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto popups = popupLayer ? popupLayer->contentPane() : nullptr;
    return testsupport::held(checks.check(stage, label, popups.get())) << " (" << label << ")";
  }

  // Taps the object where the stage's hit test reaches it.
  static ::testing::AssertionResult tap(platform::Stage& stage,
                                        const platform::DisplayObjectPtr& object) {
    if (!object) return ::testing::AssertionFailure() << "tap: nothing to tap";
    return testsupport::tapped(testsupport::ScreenTap::tap(stage, *object));
  }

  // build/test-output/<suite>.<test>.png, when a screen was checked.
  void writeSheet() const {
    if (checks.sheet().size() == 0) return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = VELISSE_TEST_OUTPUT;
    std::filesystem::create_directories(folder);
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".png";
    for (char& c : name)
      if (c == '/') c = '-';
    EXPECT_TRUE(checks.writeSheet(folder / name)) << name;
  }

  testsupport::ScreenCheck checks{screenAllowances()};
};

}  // namespace velisse_test
