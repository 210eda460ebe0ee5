#pragma once

#include <cstdint>

#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/ui/MainUI.h"

namespace velisse_test {

// Makes the logged-in player one further on, as a walk needs to reach every button a main
// screen offers: the menu takes the entries the level opens, and the side buttons are laid out
// again. The server is not told.
inline void raiseFeatureLevel(std::uint32_t level) {
  const auto& fun = cc::vyx::velisse::data::UserData::getInstance()->role()->fun();
  fun->setKey(level);
  fun->notify();
  if (auto main = cc::vyx::velisse::ui::MainUI::ui()) main->update();
}

}  // namespace velisse_test
