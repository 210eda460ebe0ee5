#pragma once

#include <memory>
#include <vector>

#include "vorn/utils/opers/Oper.h"

namespace vorn::utils::opers {

// Runs its children one after another. Each run() makes exactly one transition: it starts the
// first child, polls it, or drops it once ended; so an operation that ends inside its
// execute() costs two passes, and the queue ends on the first pass that finds no child left.
// A dropped child whose continueWhenFail() is false ends the queue at once, however it ended.
//
// The owner executes the queue, then calls run() once per frame while step() is RUN, and
// disposes it when it finds END.
//
// Committing: commit()/commitChild() append an operation in the WAIT step, which a pass never
// acts on. Its turn comes when it is the first child: it is then put back to NONE (at once, or
// when the pass that drops the child before it runs), and the next pass starts it; so a
// committed operation costs the same passes as any other child. Executing it earlier by hand
// also works. It reports its start on the queue it was committed to, and its end does not
// dispose that queue.
class Queue : public Oper {
 public:
  explicit Queue(std::vector<OperPtr> children = {});

  std::string className() const override { return "vorn.utils.opers::Queue"; }

  // Made at its first use; nothing runs it.
  static const std::shared_ptr<Queue>& defaultQueue();

  void run(int interval = 0) override;
  // One run(); the time is not read.
  void advanceTime(double time);
  // Forgets the children list without disposing the children (each ends itself).
  void dispose() override;
  // Halts the first child, then ends the queue quietly.
  void halt() override;
  // Refuses a queue committed into itself (a diagnostic line, nothing else).
  void commit(const std::shared_ptr<Queue>& queue = nullptr) override;

  void commitChild(const OperPtr& operation);
  // Takes a child out (back to NONE, no longer linked). When it was the first child of a
  // running queue, the queue goes straight on: the next child is executed, or the queue ends
  // when none is left or when the removed child's continueWhenFail() is false.
  void haltChild(const OperPtr& operation);

  const std::vector<OperPtr>& children() const { return children_; }
  // False once the queue was disposed (it then ignores every run).
  bool hasChildren() const { return !childrenGone_; }

 private:
  // A committed first child has come to its turn: the next pass starts it.
  void releaseFirst();

  std::vector<OperPtr> children_;
  bool childrenGone_ = false;
};

using QueuePtr = std::shared_ptr<Queue>;

}  // namespace vorn::utils::opers
