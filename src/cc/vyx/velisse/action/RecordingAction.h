#pragma once

#include <utility>
#include <vector>

#include "platform/core/Value.h"

namespace cc::vyx::velisse::action {

// The base of a presentation's stand-in: it writes down every reply an instance of `Self` is
// handed, oldest first, where tests can read it, and plays nothing.
template <class Self>
class RecordingAction {
 public:
  using Received = std::vector<std::pair<int, platform::Value>>;

  void readDatas(int cmd, const platform::Value& data) { log().emplace_back(cmd, data); }

  static const Received& received() { return log(); }
  static void clearReceived() { log().clear(); }

 private:
  static Received& log() {
    static Received entries;
    return entries;
  }
};

}  // namespace cc::vyx::velisse::action
