#pragma once

#include "cc/vyx/velisse/action/RecordingAction.h"

namespace cc::vyx::velisse::action {

// Stands in for the presentation of rewarded achievements until it is built.
class HonorAction : public RecordingAction<HonorAction> {};

}  // namespace cc::vyx::velisse::action
