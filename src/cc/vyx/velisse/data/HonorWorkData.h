#pragma once

#include "cc/vyx/velisse/data/HonorData.h"

namespace cc::vyx::velisse::data {

// A work achievement: job results of its category and code count a step when they reach what
// its `op_type` asks; complete once the steps reach the row's goal.
class HonorWorkData : public HonorData {
 public:
  HonorWorkData() : HonorData(WORK) {}
  std::string className() const override { return "cc.vyx.velisse.data::HonorWorkData"; }

 protected:
  void setData(const JobsData& job) override;
  bool detect() const override { return reachedGoal(); }
};

}  // namespace cc::vyx::velisse::data
