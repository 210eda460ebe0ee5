#pragma once

#include <memory>
#include <vector>

#include "vorn/utils/opers/Oper.h"

namespace vorn::utils::opers {

// Runs its children side by side. Each run() visits every child from the last to the first:
// it starts those not started, polls those running and counts those ended; when every child
// was counted ended, the group ends. So the group starts all children on its first pass, and a
// child that ends during a pass is counted on the next one. An empty group ends on its first
// pass.
class GroupOper : public Oper {
 public:
  explicit GroupOper(std::vector<OperPtr> children = {});

  std::string className() const override { return "vorn.utils.opers::GroupOper"; }

  void run(int interval = 0) override;
  // Appends a child.
  void commitChild(const OperPtr& operation);
  // Removes the child when present; a group left with no child ends with result().
  void haltChild(const OperPtr& operation);
  // Forgets the children list.
  void dispose() override;

  const std::vector<OperPtr>& children() const { return children_; }
  // Ended children counted by the last pass.
  int finishCount() const { return finishCount_; }

 private:
  std::vector<OperPtr> children_;
  int finishCount_ = 0;
  bool childrenGone_ = false;
};

}  // namespace vorn::utils::opers
