#pragma once

#include "cc/vyx/velisse/action/RecordingAction.h"

namespace cc::vyx::velisse::action {

// Stands in for the exchange of gold for action points until the main screen's presentations
// are built.
class ApAction : public RecordingAction<ApAction> {};

}  // namespace cc::vyx::velisse::action
