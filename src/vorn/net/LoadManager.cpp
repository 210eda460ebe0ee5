/*
 * Works through a queue of paths with one Loader, passing its progress, completion and errors on
 * as LoadEvents. startLoad moves the first path from the queue into path_ and hands it to the
 * loader, whose events return through onLoaderEvent. After a completion the next file starts if
 * the continuous mode is on; after an error the same path is retried until its attempts are used
 * up. dispose drops the loader and the list together, so a missing loader marks a disposed
 * manager.
 */
#include "vorn/net/LoadManager.h"

#include <cmath>

#include "platform/core/ErrorEvent.h"
#include "platform/core/ProgressEvent.h"
#include "vorn/events/LoadEvent.h"
#include "vorn/net/Diagnostics.h"

namespace vorn::net {

using events::LoadEvent;

namespace {
constexpr const char* kLoaderEvents[] = {"complete", "progress", "ioError"};
}  // namespace

LoadManager::LoadManager()
    : Singleton(typeid(LoadManager), "vorn.net::LoadManager"),
      loader_(std::make_shared<Loader>()),
      list_(std::make_shared<data::ArrayList>()) {
  // The loader belongs to the manager and is silenced before the manager goes.
  loaderListener_ = platform::makeListener([this](platform::Event& e) { onLoaderEvent(e); });
  for (const char* type : kLoaderEvents) loader_->addEventListener(type, loaderListener_);
}

LoadManager::~LoadManager() {
  if (loader_) loader_->dispose();
}

bool LoadManager::add(const std::string& path, std::uint64_t maxBytes) {
  if (path.empty() || isContains(path) || !list_) return false;
  list_->add(path, path);
  if (maxBytes != platform::URLRequest::NO_LIMIT) limits_[path] = maxBytes;
  isLoad_ = false;
  // The count covers the paths waiting now; one already loading has left the list.
  length_ = list_->length();
  return true;
}

bool LoadManager::isContains(const std::string& path) const {
  return (!path_.empty() && path == path_) || (list_ && list_->contains(path));
}

void LoadManager::startLoad(bool continu) {
  // The mode is set before the early return, so a call during a load still decides what follows
  // it.
  isContinu_ = continu;
  if (isLoading_ || !loader_) return;
  loadErrorNum_ = 0;
  if (!list_->isEmpty()) {
    path_ = list_->shift().toString();
    isLoading_ = true;
    auto limit = limits_.find(path_);
    // The limit moves out of the map into maxBytes_, where the retries of this file find it again.
    maxBytes_ = limit == limits_.end() ? platform::URLRequest::NO_LIMIT : limit->second;
    if (limit != limits_.end()) limits_.erase(limit);
    loadPath();
    return;
  }
  isLoad_ = true;
  length_ = 0;
  LoadEvent done(LoadEvent::ALLCOMPLETE);
  dispatchEvent(done);
}

void LoadManager::loadPath() {
  loader_->load(path_, Loader::URL, maxBytes_);
}

void LoadManager::clear() {
  if (list_) list_->clear();
  limits_.clear();
  // Marks the queue as done, so percent() reads 100 until the next add().
  isLoad_ = true;
  isLoading_ = false;
  length_ = 0;
  path_.clear();
}

std::uint32_t LoadManager::percent() const {
  if (isLoad_) return 100;
  double q = queued();
  double l = length_;
  // Truncated first, so a fraction below 0 reads 0, not 100.
  double v = std::trunc((1 - (q + 1) / l) * 100 + (1 / l) * percent_);
  if (std::isnan(v)) return 0;
  if (v > 100 || v < 0) return 100;
  return static_cast<std::uint32_t>(v);
}

void LoadManager::onLoaderEvent(platform::Event& event) {
  // A listener may release the manager during the dispatch, so it is held until the handler is
  // through.
  auto hold = weak_from_this().lock();
  const std::string& type = event.type();
  if (type == platform::Event::COMPLETE)
    onComplete();
  else if (type == platform::ProgressEvent::PROGRESS)
    onProgress();
  else if (type == platform::ErrorEvent::IO_ERROR)
    onIoError();
}

void LoadManager::onComplete() {
  // The manager is idle again before the event goes out, so a listener can queue the same path or
  // start the next load itself. The startLoad below then finds a file loading and just keeps the
  // mode.
  isLoading_ = false;
  path_.clear();
  LoadEvent done(LoadEvent::COMPLETE, loader_->fileData()->copy());
  dispatchEvent(done);
  if (isContinu_) startLoad(true);
}

void LoadManager::onProgress() {
  double p = loader_->percent() * 100;
  // The loader's percent is a fraction: 0.456 gives 45. An unknown total makes it NaN or infinite,
  // which counts as 0.
  percent_ = std::isfinite(p) ? static_cast<std::int32_t>(p) : 0;
  LoadEvent progress(LoadEvent::PROGRESS, loader_->fileData()->copy());
  dispatchEvent(progress);
}

void LoadManager::onIoError() {
  ++loadErrorNum_;
  // Copied first, because a listener may clear path_ before the line is written.
  const std::string failed = path_;
  LoadEvent error(LoadEvent::IO_ERROR, loader_->fileData()->copy());
  dispatchEvent(error);
  Diagnostics::write("Error:" + failed);
  if (!loader_) return;  // disposed by a listener
  // Failures 1 and 2 try again, and the third leaves the manager idle. The retry is accepted
  // because Loader forgets its source before it reports an error; otherwise it would ignore the
  // same path.
  if (loadErrorNum_ < kAttempts) {
    // A listener may have cleared the queue and started another file; the retry then finds that
    // path loading already and does nothing.
    loadPath();
  } else {
    isLoading_ = false;
    path_.clear();
  }
}

void LoadManager::dispose() {
  auto hold = weak_from_this().lock();
  Singleton::dispose();
  if (loader_) {
    loader_->dispose();
    loader_.reset();
  }
  if (list_) {
    list_->dispose();
    list_.reset();
  }
  limits_.clear();
  isLoading_ = false;
  path_.clear();
}

}  // namespace vorn::net
