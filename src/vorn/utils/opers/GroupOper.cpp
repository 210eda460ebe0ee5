#include "vorn/utils/opers/GroupOper.h"

#include <algorithm>

namespace vorn::utils::opers {

GroupOper::GroupOper(std::vector<OperPtr> children) : children_(std::move(children)) {}

void GroupOper::run(int) {
  if (step() != RUN || childrenGone_) return;
  auto hold = self();
  finishCount_ = 0;
  // By index, without a copy: a child's callbacks may change the list under the pass.
  for (std::size_t i = children_.size(); i-- > 0;) {
    if (i >= children_.size()) continue;
    OperPtr child = children_[i];
    if (!child) continue;
    switch (child->step()) {
      case NONE:
        child->execute();
        break;
      case RUN:
        child->run(0);
        break;
      case END:
        ++finishCount_;
        break;
      default:
        break;
    }
    // A child's callback may have ended or disposed the group.
    if (step() != RUN || childrenGone_) return;
  }
  if (children_.size() == static_cast<std::size_t>(finishCount_)) result();
}

void GroupOper::commitChild(const OperPtr& operation) {
  children_.push_back(operation);
}

void GroupOper::haltChild(const OperPtr& operation) {
  auto it = std::find(children_.begin(), children_.end(), operation);
  if (it == children_.end()) return;
  children_.erase(it);
  if (children_.empty()) result();
}

void GroupOper::dispose() {
  Oper::dispose();
  children_.clear();
  childrenGone_ = true;
}

}  // namespace vorn::utils::opers
