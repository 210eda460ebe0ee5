#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/PopupTraffic.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/UtcZone.h"
#include "platform/core/Bytes.h"
#include "platform/io/Files.h"
#include "support/TestMovies.h"
#include "support/TestServer.h"

namespace velisse_test {

// The screens over an application folder of their own (the pictures a test writes into it), in
// the game on a local test server that answers as the game's server does, local time in UTC.
// A fixture's SetUp writes its pictures, then enters the game.
class LocalServerScreensTest : public PopupTraffic<ScreensTest> {
 protected:
  // `name` tells the application folder apart.
  explicit LocalServerScreensTest(std::string name) : name_(std::move(name)) {}

  void SetUp() override {
    ScreensTest::SetUp();
    app_ = std::filesystem::temp_directory_path() /
           ("velisse-" + name_ + "-" + std::to_string(std::random_device{}()));
    platform::Files::setFolder(platform::Files::Folder::Application, app_);
  }
  void TearDown() override {
    drain();
    cc::vyx::velisse::Command::dispose();
    ScreensTest::TearDown();
    platform::Files::setFolder(platform::Files::Folder::Application, {});
    std::error_code ec;
    std::filesystem::remove_all(app_, ec);
    utc_.reset();
  }

  // The zone set, the game pointed at the server and entered: the main screen is up.
  void enterGame() {
    utc_.emplace();
    ASSERT_TRUE(server_.running());
    cc::vyx::velisse::Common::server = server_.url("/");
    cc::vyx::velisse::Command::getInstance();
    toGame();
  }

  // A file of the application's assets ("assets/" + relative), its folders made.
  void writeAsset(const std::string& relative, const platform::Bytes& bytes) {
    auto file = app_ / "assets" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // A picture of one colour at a shipped picture's size.
  void picture(const std::string& relative, int w, int h) {
    writeAsset(relative, testmovies::png(w, h, 0xFF336699));
  }
  static double utcMs(int year, int month, int day, int hour, int minute) {
    return UtcZone::ms(year, month, day, hour, minute);
  }

  testsupport::TestServer& server() override { return server_; }

  testsupport::TestServer server_;

 private:
  std::string name_;
  std::filesystem::path app_;
  std::optional<UtcZone> utc_;
};

}  // namespace velisse_test
