/*
 * Attaches one listener to the shared LoadManager for four event types and passes load events to
 * the handler. It also counts failures by address, since the queue does not announce that it gives
 * up.
 */
#include "cc/vyx/velisse/utils/LoadQueueWatch.h"

#include "vorn/net/LoadManager.h"

namespace cc::vyx::velisse::utils {

namespace {
using vorn::events::LoadEvent;
constexpr const char* kEvents[] = {LoadEvent::COMPLETE, LoadEvent::PROGRESS, LoadEvent::IO_ERROR,
                                   LoadEvent::ALLCOMPLETE};
}  // namespace

LoadQueueWatch::LoadQueueWatch(Handler handler)
    : listener_(platform::makeListener([handler = std::move(handler)](platform::Event& event) {
        if (auto* load = dynamic_cast<LoadEvent*>(&event)) handler(*load);
      })) {}

void LoadQueueWatch::listen(bool on) {
  // A repeated call with the same value is ignored, so the listener is not added twice.
  if (on == listening_) return;
  listening_ = on;
  auto queue = vorn::net::LoadManager::getInstance();
  for (const char* type : kEvents) {
    if (on)
      queue->addEventListener(type, listener_);
    else
      queue->removeEventListener(type, listener_);
  }
}

bool LoadQueueWatch::abandoned(const std::string& address) {
  // A new address starts at 0. Were kAttempts 3, the first two calls would give false and the
  // third true.
  return ++failures_[address] >= vorn::net::LoadManager::kAttempts;
}

}  // namespace cc::vyx::velisse::utils
