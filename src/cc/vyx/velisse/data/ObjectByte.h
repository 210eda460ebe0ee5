#pragma once

#include <memory>
#include <string>

#include "vorn/utils/Observable.h"

namespace cc::vyx::velisse::data {

// Root of every observable game record.
class ObjectByte : public vorn::utils::Observable {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::ObjectByte"; }
};

using ObjectBytePtr = std::shared_ptr<ObjectByte>;

}  // namespace cc::vyx::velisse::data
