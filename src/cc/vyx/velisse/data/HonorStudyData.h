#pragma once

#include "cc/vyx/velisse/data/HonorData.h"

namespace cc::vyx::velisse::data {

// A study achievement: the server counts it, and its completion test always passes.
class HonorStudyData : public HonorData {
 public:
  HonorStudyData() : HonorData(STUDY) {}
  std::string className() const override { return "cc.vyx.velisse.data::HonorStudyData"; }
};

}  // namespace cc::vyx::velisse::data
