#pragma once

#include "cc/vyx/velisse/data/CommonData.h"

namespace cc::vyx::velisse::data {

// A cost or a requirement.
class NeedData : public CommonData {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::NeedData"; }
};

using NeedDataPtr = std::shared_ptr<NeedData>;

}  // namespace cc::vyx::velisse::data
