/*
 * Steps a list of operations in order, one transition per run(). A pass reads only the front child
 * and chooses by its step(). Committed children stay in WAIT until releaseFirst() finds them in
 * front and puts them back to NONE. Disposal sets childrenGone_ for good, after which runs and
 * commits are ignored.
 */
#include "vorn/utils/opers/Queue.h"

#include <algorithm>

#include "vorn/utils/debug/Debug.h"

namespace vorn::utils::opers {

Queue::Queue(std::vector<OperPtr> children) : children_(std::move(children)) {}

const std::shared_ptr<Queue>& Queue::defaultQueue() {
  static const std::shared_ptr<Queue> queue = std::make_shared<Queue>();
  return queue;
}

void Queue::run(int) {
  if (step() != RUN || childrenGone_) return;
  auto hold = self();
  if (children_.empty()) {
    result();
    return;
  }
  // A copy, because erasing the front entry below may drop the last other reference while the
  // child is still read. Three children that each end inside execute(), with continueWhenFail()
  // true, take six passes; the seventh finds the list empty and ends the queue.
  OperPtr child = children_.front();
  switch (child->step()) {
    case NONE:
      child->execute();
      break;
    case RUN:
      // Children keep their own time (timers, tweens, polling), not the pump's.
      child->run(0);
      break;
    case END:
      children_.erase(children_.begin());
      if (!child->continueWhenFail())
        result();
      else
        releaseFirst();
      break;
    default:
      break;
  }
}

void Queue::advanceTime(double) {
  run();
}

void Queue::dispose() {
  Oper::dispose();
  children_.clear();
  childrenGone_ = true;
}

void Queue::halt() {
  auto hold = self();
  if (!children_.empty()) {
    OperPtr first = children_.front();
    first->halt();
  }
  Oper::halt();
}

void Queue::commit(const std::shared_ptr<Queue>& queue) {
  const auto& target = queue ? queue : defaultQueue();
  if (target.get() == this) {
    debug::Debug::println("不能将自己推入自己的队列中");
    return;
  }
  Oper::commit(target);
}

void Queue::commitChild(const OperPtr& operation) {
  if (!operation || childrenGone_) return;
  operation->committedTo_ = std::static_pointer_cast<Queue>(self());
  operation->step_ = WAIT;
  children_.push_back(operation);
  releaseFirst();
}

void Queue::releaseFirst() {
  if (!children_.empty() && children_.front()->step_ == WAIT) children_.front()->step_ = NONE;
}

void Queue::haltChild(const OperPtr& operation) {
  auto it = std::find(children_.begin(), children_.end(), operation);
  if (it == children_.end()) return;
  auto hold = self();
  bool wasFirst = it == children_.begin();
  // The child is only unlinked, not disposed, so it can be committed again.
  operation->committedTo_.reset();
  operation->step_ = NONE;
  children_.erase(it);
  if (!wasFirst) return;
  if (step() != RUN) {
    releaseFirst();
    return;
  }
  if (!operation->continueWhenFail() || children_.empty()) {
    result();
    return;
  }
  OperPtr next = children_.front();
  next->execute();
}

}  // namespace vorn::utils::opers
