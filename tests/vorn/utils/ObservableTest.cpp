/*
 * Checks an observable that keeps a set of weakly held observers and passes a value to them.
 * Adding and removing report their outcome, and both may happen from within a notification, which
 * then respects removals at once but leaves additions for the next round.
 */
#include "vorn/utils/Observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using platform::Value;
using vorn::utils::Observable;
using vorn::utils::Observer;

namespace {

// Keeps what it was told and then runs an optional hook, so the key is recorded before the hook
// changes the set of observers.
struct Recorder : Observer {
  std::vector<std::string> keys;
  std::shared_ptr<Observable> last;
  std::function<void()> onUpdate;
  void update(const std::shared_ptr<Observable>& observable, const Value& value) override {
    last = observable;
    keys.push_back(value.toString());
    if (onUpdate) onUpdate();
  }
};

}  // namespace

TEST(Observable, AddsEachObserverOnce) {
  auto record = std::make_shared<Observable>();
  auto a = std::make_shared<Recorder>();
  EXPECT_FALSE(record->add(nullptr));
  EXPECT_TRUE(record->add(a));
  // A second add also answers true, meaning the observer is in the set, but it must not be called
  // twice.
  EXPECT_TRUE(record->add(a));
  EXPECT_EQ(record->length(), 1u);
  record->notifyObservers("ap");
  EXPECT_EQ(a->keys, std::vector<std::string>{"ap"});
  EXPECT_EQ(a->last, record);
}

TEST(Observable, RemoveReportsWhetherTheObserverWasIn) {
  auto record = std::make_shared<Observable>();
  auto a = std::make_shared<Recorder>();
  auto stranger = std::make_shared<Recorder>();
  record->add(a);
  EXPECT_FALSE(record->remove(stranger));
  EXPECT_TRUE(record->remove(a));
  EXPECT_FALSE(record->remove(a));
  EXPECT_EQ(record->length(), 0u);
  record->notifyObservers("ap");  // nobody left: nothing happens
  EXPECT_TRUE(a->keys.empty());
}

TEST(Observable, DoesNotKeepObserversAlive) {
  auto record = std::make_shared<Observable>();
  std::weak_ptr<Recorder> watch;
  {
    auto a = std::make_shared<Recorder>();
    watch = a;
    record->add(a);
  }
  EXPECT_TRUE(watch.expired());
  // An expired observer no longer counts in length(), even though nobody removed it.
  EXPECT_EQ(record->length(), 0u);
  record->notify();  // the forgotten observer is skipped, not called
}

TEST(Observable, ObserverRemovedDuringNotificationIsNotCalled) {
  auto record = std::make_shared<Observable>();
  auto first = std::make_shared<Recorder>();
  auto second = std::make_shared<Recorder>();
  auto late = std::make_shared<Recorder>();
  record->add(first);
  record->add(second);
  // While first is being called, it takes out second, whose turn has not come, and adds late. The
  // running round skips second and does not reach late.
  first->onUpdate = [&] {
    record->remove(second);
    record->add(late);
  };
  // Would remove first if second were called; both rounds leave it unused.
  second->onUpdate = [&] { record->remove(first); };
  record->notifyObservers("lock");
  EXPECT_EQ(first->keys.size(), 1u);
  EXPECT_TRUE(second->keys.empty());
  EXPECT_TRUE(late->keys.empty());
  record->notifyObservers("lock");
  EXPECT_EQ(late->keys.size(), 1u);
}

TEST(Observable, DisposeEmptiesTheSetWithoutDisposingObservers) {
  auto record = std::make_shared<Observable>();
  auto a = std::make_shared<Recorder>();
  record->add(a);
  // Disposing drops the registrations, so the notification that follows finds nobody to call.
  record->dispose();
  EXPECT_EQ(record->length(), 0u);
  record->notify();
  EXPECT_TRUE(a->keys.empty());
}
