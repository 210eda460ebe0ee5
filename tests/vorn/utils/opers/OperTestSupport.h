#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Value.h"
#include "platform/tween/Tweener.h"
#include "vorn/events/OperationEvent.h"
#include "vorn/utils/IRunnable.h"
#include "vorn/utils/ThreadManager.h"
#include "vorn/utils/opers/Oper.h"
#include "vorn/utils/opers/Queue.h"

namespace opers_test {

using vorn::utils::opers::Oper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::Queue;
using vorn::utils::opers::QueuePtr;

// A target with free-form numeric properties.
class Box : public platform::Object {
 public:
  platform::Value getProperty(const std::string& name) const override {
    auto it = props.find(name);
    return it == props.end() ? platform::Value() : platform::Value(it->second);
  }
  bool setProperty(const std::string& name, const platform::Value& value) override {
    props[name] = value.toNumber();
    return true;
  }
  bool hasProperty(const std::string& name) const override { return props.count(name) > 0; }
  double at(const std::string& name) const { return props.at(name); }

  std::map<std::string, double> props;
};

// An operation that ends only when told to; it counts its polls.
class Manual : public Oper {
 public:
  void run(int) override { ++runs; }
  int runs = 0;
};

// Records the operation events dispatched on a dispatcher, as "type" strings.
class EventLog {
 public:
  void watch(platform::EventDispatcher& on) {
    using vorn::events::OperationEvent;
    for (const char* type : {OperationEvent::OPERATION_START, OperationEvent::OPERATION_COMPLETE,
                             OperationEvent::OPERATION_ERROR, OperationEvent::CHILD_OPERATION_START,
                             OperationEvent::CHILD_OPERATION_COMPLETE}) {
      auto listener = platform::makeListener([this](platform::Event& e) {
        types.push_back(e.type());
        if (auto* op = dynamic_cast<OperationEvent*>(&e)) last = op->result;
      });
      on.addEventListener(type, listener);
      listeners_.push_back(listener);
    }
  }
  std::vector<std::string> types;
  platform::Value last;

 private:
  std::vector<platform::Listener> listeners_;
};

// The owner of a queue as screens and actions drive one: on every frame of the pump it runs the
// queue while it is RUN, and when it finds END it disposes the queue and leaves the pump.
class Owner : public vorn::utils::IRunnable, public std::enable_shared_from_this<Owner> {
 public:
  explicit Owner(QueuePtr q) : queue(std::move(q)) {}
  void run(int interval) override {
    ++passes;
    if (queue->step() == Oper::RUN) {
      queue->run(interval);
    } else if (queue->step() == Oper::END) {
      endSeenOnPass = passes;
      queue->dispose();
      vorn::utils::ThreadManager::remove(shared_from_this());
    }
  }
  QueuePtr queue;
  int passes = 0;
  int endSeenOnPass = 0;
};

// Steps the application a frame at a time on a manual clock.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    platform::Tweener::killAll(false);
    reset();
  }
  static void reset() { vorn::utils::ThreadManager::getInstance()->dispose(); }

  void frame(double ms = 16) {
    clock.advance(ms);
    platform::MainLoop::instance().runFrame();
  }
  // Executes the queue and hands it to an owner on the pump; the pump's first frame hands
  // nothing on (nor does the first after a clear), so that frame is run here and the next
  // frame() is pass 1.
  std::shared_ptr<Owner> own(const QueuePtr& queue) {
    queue->execute();
    auto owner = std::make_shared<Owner>(queue);
    vorn::utils::ThreadManager::add(owner);
    vorn::utils::ThreadManager::clear();
    frame();
    return owner;
  }
  // Runs frames until the queue has ended; returns the pass on which it ended (0: not within
  // `limit` passes).
  int passesUntilEnd(const std::shared_ptr<Owner>& owner, int limit = 200, double ms = 16) {
    for (int i = 0; i < limit; ++i) {
      frame(ms);
      if (owner->queue->step() == Oper::END) return owner->passes;
    }
    return 0;
  }

  platform::ManualClock clock{1000};
};

}  // namespace opers_test
