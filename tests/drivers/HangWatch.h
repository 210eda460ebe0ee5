#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Watches the main loop from a thread of its own: once armed by a first beat, when no beat comes
// for `limit` it writes what `report` tells to stderr and ends the process with `exitCode`
// (a hung frame cannot end it any other way). Beats come from the frames.
class HangWatch {
 public:
  HangWatch(std::chrono::milliseconds limit, int exitCode, std::function<std::string()> report);
  ~HangWatch();
  HangWatch(const HangWatch&) = delete;
  HangWatch& operator=(const HangWatch&) = delete;

  void beat();

 private:
  void watch();

  std::chrono::milliseconds limit_;
  int exitCode_;
  std::function<std::string()> report_;
  std::atomic<std::int64_t> lastBeat_{0};  // steady clock, ms; 0 before the first beat
  std::mutex lock_;
  std::condition_variable wake_;
  bool ending_ = false;
  std::thread thread_;
};
