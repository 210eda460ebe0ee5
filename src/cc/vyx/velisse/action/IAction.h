#pragma once

#include "vorn/core/basic/IObject.h"
#include "vorn/utils/IRunnable.h"

namespace cc::vyx::velisse::action {

// A presentation stepped by the frame pump that can release what it holds.
class IAction : public vorn::utils::IRunnable, public vorn::core::basic::IObject {};

}  // namespace cc::vyx::velisse::action
