#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "cc/vyx/velisse/support/Folders.h"
#include "platform/app/Application.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "support/TestServer.h"
#include "vorn/utils/DateTimer.h"
#include "vorn/utils/ThreadManager.h"

namespace velisse_test {

// Folders of its own, a stage to place pictures on and PNG files written into the application
// folder. The stage draws in memory when `drawing` is set before SetUp.
class PictureFoldersTest : public FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    resetPump();
    platform::StageOptions options;
    options.backend =
        drawing ? platform::StageOptions::Backend::Software : platform::StageOptions::Backend::None;
    options.attachToLoop = false;
    options.width = 640;
    options.height = 960;
    stage = platform::Stage::create(options);
    stage->setColor(0x000000);
  }
  void TearDown() override {
    stage.reset();
    testsupport::runFramesFor(5);
    resetPump();
    FoldersTest::TearDown();
  }
  static void resetPump() {
    vorn::utils::ThreadManager::getInstance()->dispose();
    vorn::utils::DateTimer::getInstance()->dispose();
  }

  // Pixels of one colour, or of one colour with a border of another.
  static platform::BitmapDataPtr pixels(int w, int h, std::uint32_t argb) {
    return std::make_shared<platform::BitmapData>(w, h, true, argb);
  }
  // Writes the picture as assets/<relative> in the application folder.
  void writePicture(const std::string& relative, const platform::BitmapData& picture) {
    auto file = application_ / "assets" / relative;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(platform::Application::writePng(picture, file.string()));
  }
  void writePicture(const std::string& relative, int w, int h, std::uint32_t argb) {
    writePicture(relative, *pixels(w, h, argb));
  }

  bool drawing = false;
  platform::StagePtr stage;
};

}  // namespace velisse_test
