#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "vorn/data/ArrayList.h"
#include "vorn/net/Loader.h"
#include "vorn/utils/design/Singleton.h"

namespace vorn::net {

// The queue that loads files one at a time through one shared Loader in "url" mode. A path is
// queued once; each file is tried up to 3 times, every failed attempt sending "ioError" (a load
// that cannot even start included), after which the manager goes idle without "ALL_COMPLETE".
// "ALL_COMPLETE" is sent when startLoad() finds the queue empty. Events are LoadEvents.
class LoadManager : public utils::design::Singleton {
 public:
  static constexpr int kAttempts = 3;

  LoadManager();
  ~LoadManager() override;

  static std::shared_ptr<LoadManager> getInstance() {
    return Singleton::getInstance<LoadManager>();
  }

  // Queues the path unless it is empty, loading now or queued; true when queued. Every attempt
  // at a file of more than maxBytes fails as soon as that shows.
  bool add(const std::string& path, std::uint64_t maxBytes = platform::URLRequest::NO_LIMIT);
  bool isContains(const std::string& path) const;
  // Sets the continuous mode (go on after each completion); then, unless a file is loading,
  // starts the next queued file, or sends "ALL_COMPLETE" when the queue is empty.
  void startLoad(bool continu = false);
  void clear();
  // The overall percent from 0 to 100.
  std::uint32_t percent() const;
  void setIsContinu(bool continu) { isContinu_ = continu; }

  // The queue's size at the last add(); 0 once it ran dry or was cleared.
  std::uint32_t length() const { return length_; }
  // The path loading now, "" when idle.
  const std::string& path() const { return path_; }
  bool isLoading() const { return isLoading_; }
  // Paths still waiting (the one loading not counted).
  std::uint32_t queued() const { return list_ ? list_->length() : 0; }

  void dispose() override;

 private:
  void onLoaderEvent(platform::Event& event);
  void onComplete();
  void onProgress();
  void onIoError();

  void loadPath();

  LoaderPtr loader_;
  platform::Listener loaderListener_;
  data::ArrayListPtr list_;
  // The limits of the paths queued with one, until their load starts.
  std::map<std::string, std::uint64_t> limits_;
  std::uint64_t maxBytes_ = platform::URLRequest::NO_LIMIT;
  std::string path_;
  std::uint32_t length_ = 0;
  std::int32_t percent_ = 0;
  bool isLoad_ = false;
  bool isLoading_ = false;
  std::int32_t loadErrorNum_ = 0;
  bool isContinu_ = false;
};

}  // namespace vorn::net
