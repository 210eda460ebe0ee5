#pragma once

#include "cc/vyx/velisse/action/RecordingAction.h"

namespace cc::vyx::velisse::action {

// Stands in for the exchange of gold for cash until the main screen's presentations are built.
class BuyCashAction : public RecordingAction<BuyCashAction> {};

}  // namespace cc::vyx::velisse::action
