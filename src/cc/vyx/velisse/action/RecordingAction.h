#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Value.h"

namespace cc::vyx::velisse::action {

// Writes down the replies instances of `Self` are handed, oldest first, where tests can read
// which replies the central handling routed to a presentation. Only the latest kKept are kept:
// the real presentations inherit it, and a whole session's replies would otherwise stay alive.
template <class Self>
class RecordingAction {
 public:
  using Received = std::vector<std::pair<int, platform::Value>>;
  static constexpr std::size_t kKept = 16;

  void readDatas(int cmd, const platform::Value& data) {
    auto& entries = log();
    if (entries.size() >= kKept) entries.erase(entries.begin());
    entries.emplace_back(cmd, data);
  }

  static const Received& received() { return log(); }
  static void clearReceived() { log().clear(); }

 private:
  static Received& log() {
    static Received entries;
    return entries;
  }
};

}  // namespace cc::vyx::velisse::action
