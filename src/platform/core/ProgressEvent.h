/*
 * Carries a pair of byte counts, set at construction, to listeners; there are no setters, so each
 * step of progress needs a new event.
 */
#pragma once

#include <cstdint>

#include "platform/core/Event.h"

namespace platform {

// Bytes received so far and the total announced (0 while unknown).
class ProgressEvent : public Event {
 public:
  static constexpr const char* PROGRESS = "progress";

  // The counts are stored as given, so bytesLoaded may exceed bytesTotal, as it does while the
  // total is still 0.
  ProgressEvent(std::string type, std::uint64_t bytesLoaded, std::uint64_t bytesTotal)
      : Event(std::move(type)), bytesLoaded_(bytesLoaded), bytesTotal_(bytesTotal) {}
  std::string className() const override { return "platform::ProgressEvent"; }
  std::shared_ptr<Event> clone() const override {
    return std::shared_ptr<Event>(new ProgressEvent(*this));
  }

  std::uint64_t bytesLoaded() const { return bytesLoaded_; }
  std::uint64_t bytesTotal() const { return bytesTotal_; }

 protected:
  ProgressEvent(const ProgressEvent& other) = default;

 private:
  std::uint64_t bytesLoaded_;
  std::uint64_t bytesTotal_;
};

}  // namespace platform
