#pragma once

#include "cc/vyx/velisse/data/HonorData.h"

namespace cc::vyx::velisse::data {

// A ranking achievement: job results of category 1 count a step when their placing reaches
// the threshold; complete once the steps reach the row's goal.
class HonorTopData : public HonorData {
 public:
  HonorTopData() : HonorData(TOP) {}
  std::string className() const override { return "cc.vyx.velisse.data::HonorTopData"; }

 protected:
  void setData(const JobsData& job) override;
  bool detect() const override { return reachedGoal(); }
};

}  // namespace cc::vyx::velisse::data
