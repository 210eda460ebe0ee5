#pragma once

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "vorn/utils/IRunnable.h"
#include "vorn/utils/Thread.h"
#include "vorn/utils/design/Singleton.h"

namespace vorn::utils {

// The frame pump. Once per frame it calls run(interval) on every entry, the most recently added
// first. An entry added during a pass runs from the next frame; one removed during a pass does
// not run later in it. The pump listens to frames only while it has entries and is started.
// Entries are held while they are registered.
class ThreadManager : public design::Singleton, public IRunnable {
 public:
  // A function entry; "the same function" is the same handle.
  using Function = std::shared_ptr<std::function<void(int)>>;
  // A class-level run operation.
  using ClassRun = void (*)(int);

  ThreadManager() : Singleton(typeid(ThreadManager), "vorn.utils::ThreadManager") {}
  ~ThreadManager() override;

  static std::shared_ptr<ThreadManager> getInstance() {
    return Singleton::getInstance<ThreadManager>();
  }

  static void add(const std::shared_ptr<IRunnable>& runnable);
  static void addFunction(const Function& function);
  template <class T>
  static void addClass() {
    getInstance()->insert(Entry(static_cast<ClassRun>(&T::run)));
  }
  static void remove(const std::shared_ptr<IRunnable>& runnable);
  static void removeFunction(const Function& function);
  template <class T>
  static void removeClass() {
    getInstance()->erase(Entry(static_cast<ClassRun>(&T::run)));
  }
  // State 1; listens to frames when there are entries.
  static void start();
  // State 0; stops listening whatever the list holds.
  static void stop();
  // The next frame hands nothing on.
  static void clear();
  static bool contains(const std::shared_ptr<IRunnable>& runnable);
  static std::size_t size();

  // One pass over the entries.
  void run(int interval = 0) override;

  int state() const { return state_; }
  // Null until the pump first starts.
  Thread* thread() const { return thread_.get(); }
  // Stops listening to frames and drops every entry as well as the listeners.
  void dispose() override;

 private:
  using Entry = std::variant<std::shared_ptr<IRunnable>, Function, ClassRun>;

  void insert(Entry entry);
  void erase(const Entry& entry);
  Thread& ensureThread();

  int state_ = 1;
  std::unique_ptr<Thread> thread_;
  std::vector<Entry> entries_;
  // The position of the entry a pass is calling, or -1 outside a pass.
  std::ptrdiff_t cursor_ = -1;
};

}  // namespace vorn::utils
