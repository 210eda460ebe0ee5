#include "platform/core/WorkerPool.h"

#include <SDL2/SDL_thread.h>

#include <algorithm>

namespace platform {

namespace {

// Enough for a load spread over every core and a few loads besides.
std::size_t spareThreads() {
  static const std::size_t spare = std::max<std::size_t>(std::thread::hardware_concurrency(), 4);
  return spare;
}

}  // namespace

WorkerPool& WorkerPool::instance() {
  static WorkerPool pool;
  return pool;
}

WorkerPool::~WorkerPool() {
  close();
}

void WorkerPool::close() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  // run() starts no thread once stopping_ is set, so one pass ends them all; the loop only
  // makes "no thread left" the condition the close ends on.
  while (!threads_.empty()) {
    std::map<std::thread::id, std::thread> threads;
    threads.swap(threads_);
    retired_.clear();
    lock.unlock();
    wake_.notify_all();
    for (auto& [id, thread] : threads) thread.join();
    lock.lock();
  }
}

void WorkerPool::run(Job job) {
  std::unique_lock lock(mutex_);
  if (stopping_) {
    // Only while the pool closes: a job under way hands on work that can no longer wait.
    lock.unlock();
    job();
    return;
  }
  joinRetired();
  // Jobs queued but not yet taken each have a waiting thread on their way.
  if (idle_ > jobs_.size()) {
    jobs_.push_back(std::move(job));
    lock.unlock();
    wake_.notify_one();
    return;
  }
  jobs_.push_back(std::move(job));
  try {
    std::thread thread([this] { serve(); });
    auto id = thread.get_id();
    threads_.emplace(id, std::move(thread));
  } catch (...) {
    jobs_.pop_back();
    throw;
  }
}

std::size_t WorkerPool::threads() {
  std::lock_guard lock(mutex_);
  return threads_.size() - retired_.size();
}

std::size_t WorkerPool::idle() {
  std::lock_guard lock(mutex_);
  return idle_;
}

void WorkerPool::joinRetired() {
  // A retired thread gave the lock back when it left its loop (it is only ending now), so it
  // is joined under the lock: letting go of the lock here would let a close slip in between,
  // and the thread started after it would outlive the pool.
  for (auto id : retired_) {
    auto it = threads_.find(id);
    if (it == threads_.end()) continue;
    it->second.join();
    threads_.erase(it);
  }
  retired_.clear();
}

void WorkerPool::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (jobs_.empty()) {
      if (stopping_) break;
      if (idle_ >= spareThreads()) {
        retired_.push_back(std::this_thread::get_id());
        break;
      }
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      --idle_;
      continue;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    job = nullptr;  // what the job holds goes before the thread waits again
    // SDL keeps per-thread state (its error text) that only this thread can free.
    SDL_TLSCleanup();
    lock.lock();
  }
  lock.unlock();
  SDL_TLSCleanup();
}

}  // namespace platform
