#pragma once

#include <functional>
#include <memory>

#include "cc/vyx/velisse/action/IAction.h"
#include "platform/core/Value.h"
#include "vorn/utils/opers/Queue.h"

namespace cc::vyx::velisse::action {

// A presentation that outlives the code starting it: made with std::make_shared, handed its
// reply and forgotten. The frame pump holds its entries weakly, so from execute() until its
// completion function has returned a running action is held in the list of running actions.
class Action : public IAction, public std::enable_shared_from_this<Action> {
 public:
  explicit Action(std::function<void()> fun = {});
  ~Action() override;

  // Starts the sequence and joins the frame pump; nothing without a sequence, or for an action
  // no shared_ptr owns.
  void execute();
  // On the frame after the sequence ended: leaves the pump, disposes, then calls the function
  // kept (which may start another action).
  void run(int interval = 0) override;
  virtual void readDatas(int cmd, const platform::Value& data);
  void dispose() override;

  // Ends every running action at once, without calling completion functions (a new session or
  // a test starting clean).
  static void disposeAll();
  static std::size_t runningCount();

  const vorn::utils::opers::QueuePtr& queue() const { return queue_; }
  void setQueue(vorn::utils::opers::QueuePtr queue) { queue_ = std::move(queue); }

  // Wraps a non-empty list of steps in the sequence and starts it.
  void start(std::vector<vorn::utils::opers::OperPtr> steps);

 private:
  vorn::utils::opers::QueuePtr queue_;
  std::function<void()> fun_;
  // Takes the action out of the running list; the result keeps it alive for the caller.
  std::shared_ptr<Action> release();
};

using ActionPtr = std::shared_ptr<Action>;

}  // namespace cc::vyx::velisse::action
