#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/INavigator.h"
#include "cc/vyx/velisse/support/FakeAddon.h"
#include "cc/vyx/velisse/support/Folders.h"
#include "cc/vyx/velisse/utils/stores/FacadeCalls.h"
#include "vorn/system/System.h"

namespace velisse_test {

// Counts what the protocol asks of the navigator.
class FakeNavigator : public cc::vyx::velisse::INavigator {
 public:
  void showProBar(bool show) override {
    shown = show;
    (show ? shows : hides)++;
  }
  void flow(int id) override { flows.push_back(id); }

  bool shown = false;
  int shows = 0;
  int hides = 0;
  std::vector<int> flows;
};

// The shell's settings at their start values, the language set, a navigator installed and the
// app-store facades' calls recorded, on top of fresh folders and account.
class ShellTest : public FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    cc::vyx::velisse::Common::resetSettings();
    vorn::system::System::setLanguage("zh-CN");
    navigator_ = std::make_shared<FakeNavigator>();
    cc::vyx::velisse::Command::setNavigator(navigator_);
    cc::vyx::velisse::utils::FacadeCalls::setHook(
        [this](std::string_view call) { calls_.emplace_back(call); });
  }
  void TearDown() override {
    resetFacades();
    cc::vyx::velisse::utils::FacadeCalls::setHook({});
    cc::vyx::velisse::Command::setNavigator({});
    cc::vyx::velisse::Command::dispose();
    cc::vyx::velisse::Common::resetSettings();
    FoldersTest::TearDown();
  }

  static void resetFacades() { resetStoreFacades(); }

  std::shared_ptr<FakeNavigator> navigator_;
  std::vector<std::string> calls_;
};

}  // namespace velisse_test
