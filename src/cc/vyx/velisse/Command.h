#pragma once

#include <memory>

#include "cc/vyx/velisse/INavigator.h"

namespace cc::vyx::velisse {

// The game-server protocol.
class Command {
 public:
  // The navigator the protocol shows the busy indicator through; held weakly.
  static void setNavigator(std::weak_ptr<INavigator> navigator);
  // Null when none is installed (or it is gone): then nothing is shown.
  static std::shared_ptr<INavigator> navigator();
};

}  // namespace cc::vyx::velisse
