#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/ActionFixture.h"
#include "cc/vyx/velisse/support/PopupTraffic.h"
#include "support/TestServer.h"

namespace velisse_test {

// The game on the main screen with the role's keys and sounds watched from there on (what the
// main screen said when it came up is left out). Requests go to a local test server that writes
// them down and answers each with an empty body, so no reply of its own reaches a screen; the
// replies a test needs are handed to the protocol as the transport delivers them.
class QuietServerTest : public PopupTraffic<ActionTest> {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    auto script = storage_ / "quiet.json";
    std::ofstream(script)
        << R"({"routes":[{"path":"/quiet/gf.action","method":"POST","body":""}]})";
    testsupport::TestServer::Options options;
    options.script = script.string();
    server_ = std::make_unique<testsupport::TestServer>(options);
    ASSERT_TRUE(server_->running());
    cc::vyx::velisse::Common::server = server_->url("/quiet/");
    cc::vyx::velisse::Command::getInstance();
    toGame();
    watch->keys.clear();
    events.clear();
  }
  void TearDown() override {
    drain();
    cc::vyx::velisse::Command::dispose();
    server_.reset();
    ActionTest::TearDown();
  }

  testsupport::TestServer& server() override { return *server_; }

  // A test may stop it and start another in its place.
  std::unique_ptr<testsupport::TestServer> server_;
};

}  // namespace velisse_test
