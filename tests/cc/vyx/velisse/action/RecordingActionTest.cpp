#include "cc/vyx/velisse/action/RecordingAction.h"

#include <gtest/gtest.h>

namespace {

using cc::vyx::velisse::action::RecordingAction;

struct Recorder : RecordingAction<Recorder> {};

// The real presentations inherit the record, so a long session must not keep every reply.
TEST(RecordingAction, KeepsOnlyTheLatestRepliesOldestFirst) {
  Recorder::clearReceived();
  Recorder recorder;
  const int handed = static_cast<int>(Recorder::kKept) + 5;
  for (int cmd = 1; cmd <= handed; ++cmd) recorder.readDatas(cmd, platform::Value());
  const auto& received = Recorder::received();
  ASSERT_EQ(received.size(), Recorder::kKept);
  EXPECT_EQ(received.front().first, handed - static_cast<int>(Recorder::kKept) + 1);
  EXPECT_EQ(received.back().first, handed);
  Recorder::clearReceived();
  EXPECT_TRUE(Recorder::received().empty());
}

}  // namespace
