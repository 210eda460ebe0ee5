/*
 * Follows an addon through the registry that is looked up by id: absent, installed, called, heard
 * through its status events, and removed again. The registry is reached through static functions,
 * so an entry outlives the test unless it is taken out.
 */
#include "platform/core/NativeAddon.h"

#include <gtest/gtest.h>

#include "platform/core/StatusEvent.h"

using namespace platform;

namespace {
// Records the names it is called with and hands back the first argument, or an empty Value when
// there is none.
class EchoAddon : public NativeAddon {
 public:
  Value call(const std::string& name, const std::vector<Value>& args) override {
    calls.push_back(name);
    return args.empty() ? Value() : args.front();
  }
  std::vector<std::string> calls;
};
}  // namespace

TEST(NativeAddon, NothingIsFoundUntilInstalledAndRemovalForgetsIt) {
  EXPECT_EQ(NativeAddon::find("com.example.idfa"), nullptr);
  auto addon = std::make_shared<EchoAddon>();
  NativeAddon::install("com.example.idfa", addon);
  ASSERT_EQ(NativeAddon::find("com.example.idfa"), addon);
  EXPECT_EQ(NativeAddon::find("com.example.other"), nullptr);
  EXPECT_EQ(addon->call("getIDFA", {Value("abc")}).toString(), "abc");
  EXPECT_EQ(addon->calls, std::vector<std::string>{"getIDFA"});

  std::string heard;
  // The cast holds because a StatusEvent is what gets dispatched under this type.
  auto listener = makeListener([&](Event& e) { heard = static_cast<StatusEvent&>(e).code(); });
  addon->addEventListener(StatusEvent::STATUS, listener);
  StatusEvent status(StatusEvent::STATUS, "LOGIN_OK", "payload");
  addon->dispatchEvent(status);
  EXPECT_EQ(heard, "LOGIN_OK");

  // Installing null under an id removes its entry.
  NativeAddon::install("com.example.idfa", nullptr);
  EXPECT_EQ(NativeAddon::find("com.example.idfa"), nullptr);
}
