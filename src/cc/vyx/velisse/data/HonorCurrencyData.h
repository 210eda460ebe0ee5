#pragma once

#include "cc/vyx/velisse/data/HonorData.h"

namespace cc::vyx::velisse::data {

// A currency achievement: the server counts it, and its completion test always passes.
class HonorCurrencyData : public HonorData {
 public:
  HonorCurrencyData() : HonorData(CURRENSY) {}
  std::string className() const override { return "cc.vyx.velisse.data::HonorCurrencyData"; }
};

}  // namespace cc::vyx::velisse::data
