/*
 * Gives a gain its own class name; data and behaviour all come from CommonData.
 */
#pragma once

#include "cc/vyx/velisse/data/CommonData.h"

namespace cc::vyx::velisse::data {

// A gain.
class RewardData : public CommonData {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::RewardData"; }
};

using RewardDataPtr = std::shared_ptr<RewardData>;

}  // namespace cc::vyx::velisse::data
