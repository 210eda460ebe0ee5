#pragma once

#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Value.h"
#include "vorn/core/basic/IObject.h"
#include "vorn/utils/IRunnable.h"
#include "vorn/utils/opers/IOper.h"

namespace vorn::utils::opers {

class Queue;

// Base of every operation. An operation is built (NONE), started by execute() (RUN) and ended
// by result() or fault() (END), which dispose it first; whoever steps it reads step() once per
// frame. Operations are always held by std::shared_ptr.
//
// Events, each an OperationEvent dispatched on the operation itself: "operation_start" from
// execute(), "operation_complete" from result() (and at once from execute() when
// immediately() is set), "operation_error" from fault(). halt() ends it without any event.
class Oper : public platform::EventDispatcher,
             public virtual IOper,
             public core::basic::IObject,
             public IRunnable {
 public:
  static constexpr int NONE = 0;
  static constexpr int WAIT = 1;
  static constexpr int RUN = 2;
  static constexpr int END = 3;

  Oper() = default;
  ~Oper() override;

  std::string className() const override { return "vorn.utils.opers::Oper"; }

  void execute() override;
  void result(const platform::Value& value = {}) override;
  void fault(const platform::Value& value = {}) override;
  void commit(const std::shared_ptr<Queue>& queue = nullptr) override;
  // Ends the operation quietly: it is disposed, nothing is dispatched, the step stays.
  void halt() override;
  // Disposes the held queue and forgets it. Listeners stay: the end events follow the disposal.
  void dispose() override;
  // The per-frame poll of a running operation; nothing in the base.
  void run(int interval = 0) override;

  int step() const { return step_; }

  // The queue the operation holds and disposes with itself (a game operation's inner queue);
  // for an operation committed to a queue, and holding none, the queue it was committed to.
  std::shared_ptr<Queue> queue() const;
  void setQueue(std::shared_ptr<Queue> queue) { queue_ = std::move(queue); }

  // Report completion as soon as the operation starts; it still ends by its own rule.
  bool immediately() const { return immediately_; }
  void setImmediately(bool v) { immediately_ = v; }
  // Read by a queue when it drops this operation: false ends the queue there.
  bool continueWhenFail() const { return continueWhenFail_; }
  void setContinueWhenFail(bool v) { continueWhenFail_ = v; }
  // Free text for the owner; the framework does not read it.
  const std::string& id() const { return id_; }
  void setId(std::string id) { id_ = std::move(id); }

 protected:
  // Run first by result() and fault().
  virtual void resultFunction(const platform::Value& value);
  virtual void failFunction(const platform::Value& value);
  // The end of the operation, before its end event; the base disposes it.
  virtual void end(const platform::Value& value);

  std::shared_ptr<Oper> self() { return std::static_pointer_cast<Oper>(weak_from_this().lock()); }

 private:
  friend class Queue;

  void finish(const char* type, const platform::Value& value);
  void dispatchOperationEvent(platform::EventDispatcher& on, const char* type,
                              const platform::ObjectPtr& oper, const platform::ObjectPtr& child,
                              const platform::Value& value = {});

  int step_ = NONE;
  std::shared_ptr<Queue> queue_;
  // Not owned: the queue holds its committed children, not the other way round.
  std::weak_ptr<Queue> committedTo_;
  bool immediately_ = false;
  bool continueWhenFail_ = true;
  std::string id_;
};

using OperPtr = std::shared_ptr<Oper>;

}  // namespace vorn::utils::opers
