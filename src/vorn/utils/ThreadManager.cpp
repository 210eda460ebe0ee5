/*
 * Spreads each tick of one Thread over a list of entries. Adding an entry or starting makes the
 * Thread listen, an emptied list or stop() ends that, and the ticks come back through run(). A
 * pass keeps its position in cursor_, which erase() corrects, so entries may add and remove others
 * while they are being called.
 */
#include "vorn/utils/ThreadManager.h"

#include <algorithm>

namespace vorn::utils {

ThreadManager::~ThreadManager() = default;

// Built on first need. The thread refers back only weakly, so the two do not keep each other
// alive.
Thread& ThreadManager::ensureThread() {
  if (!thread_) {
    std::weak_ptr<IRunnable> self = as<ThreadManager>();
    thread_ = std::make_unique<Thread>(self);
  }
  return *thread_;
}

void ThreadManager::insert(Entry entry) {
  // An equal entry is refused, so one removal is enough to take it out.
  if (std::find(entries_.begin(), entries_.end(), entry) != entries_.end()) return;
  entries_.push_back(std::move(entry));
  if (state_ == 1) ensureThread().start();
}

void ThreadManager::erase(const Entry& entry) {
  auto it = std::find(entries_.begin(), entries_.end(), entry);
  if (it == entries_.end()) return;
  auto position = it - entries_.begin();
  // The entry under way may leave; later ones keep their turn in the pass.
  Entry leaving = std::move(*it);
  entries_.erase(it);
  // With the cursor at 3, removing position 1 shifts the running entry to 2. The cursor follows,
  // and the loop next takes 1, the entry that was at 2.
  if (cursor_ >= 0 && position < cursor_) --cursor_;
  if (entries_.empty() && thread_) thread_->stop();
}

void ThreadManager::add(const std::shared_ptr<IRunnable>& runnable) {
  if (runnable) getInstance()->insert(Entry(runnable));
}

void ThreadManager::addFunction(const Function& function) {
  if (function) getInstance()->insert(Entry(function));
}

void ThreadManager::remove(const std::shared_ptr<IRunnable>& runnable) {
  getInstance()->erase(Entry(runnable));
}

void ThreadManager::removeFunction(const Function& function) {
  getInstance()->erase(Entry(function));
}

void ThreadManager::start() {
  auto pump = getInstance();
  pump->state_ = 1;
  if (!pump->entries_.empty()) pump->ensureThread().start();
}

void ThreadManager::stop() {
  auto pump = getInstance();
  pump->state_ = 0;
  if (pump->thread_) pump->thread_->stop();
}

void ThreadManager::clear() {
  auto pump = getInstance();
  if (pump->thread_) pump->thread_->clear();
}

bool ThreadManager::contains(const std::shared_ptr<IRunnable>& runnable) {
  auto pump = getInstance();
  return std::find(pump->entries_.begin(), pump->entries_.end(), Entry(runnable)) !=
         pump->entries_.end();
}

std::size_t ThreadManager::size() {
  return getInstance()->entries_.size();
}

void ThreadManager::run(int interval) {
  auto hold = as<ThreadManager>();
  // An entry may itself call run(); the outer pass gets its position back afterwards.
  const std::ptrdiff_t outer = cursor_;
  for (cursor_ = static_cast<std::ptrdiff_t>(entries_.size()) - 1; cursor_ >= 0; --cursor_) {
    // A copy keeps the entry alive while it runs, also when it removes itself.
    Entry entry = entries_[cursor_];
    if (auto* runnable = std::get_if<std::shared_ptr<IRunnable>>(&entry)) {
      (*runnable)->run(interval);
    } else if (auto* function = std::get_if<Function>(&entry)) {
      (**function)(interval);
    } else if (auto* classRun = std::get_if<ClassRun>(&entry)) {
      (*classRun)(interval);
    }
    // The list may have shrunk below the cursor, for example when dispose() emptied it. The
    // decrement then lands on the last entry, or on -1, which ends the loop.
    if (cursor_ >= static_cast<std::ptrdiff_t>(entries_.size()))
      cursor_ = static_cast<std::ptrdiff_t>(entries_.size());
  }
  cursor_ = outer;
}

void ThreadManager::dispose() {
  if (thread_) thread_->dispose();
  entries_.clear();
  Singleton::dispose();
}

}  // namespace vorn::utils
