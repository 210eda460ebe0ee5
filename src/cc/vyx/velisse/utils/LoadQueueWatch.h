#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/Event.h"
#include "vorn/events/LoadEvent.h"

namespace cc::vyx::velisse::utils {

// Hears the application's one load queue ("complete", "progress", "ioError", "ALL_COMPLETE")
// for a start-up step, and tells when the queue has given up on a file: it reports every failed
// attempt and abandons the file after its last one, without a word of its own.
class LoadQueueWatch {
 public:
  using Handler = std::function<void(vorn::events::LoadEvent&)>;

  explicit LoadQueueWatch(Handler handler);
  LoadQueueWatch(const LoadQueueWatch&) = delete;
  LoadQueueWatch& operator=(const LoadQueueWatch&) = delete;

  void listen(bool on);
  // Counts a failed attempt on the address; true when it was the queue's last.
  bool abandoned(const std::string& address);
  void clearFailures() { failures_.clear(); }

 private:
  platform::Listener listener_;
  std::map<std::string, int> failures_;
  bool listening_ = false;
};

}  // namespace cc::vyx::velisse::utils
