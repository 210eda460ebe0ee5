#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::ui {

// The save-slot screen: three save-slot pictures and nothing else. Nothing in the game opens
// it; it is reached only by its id.
class SaveUI : public UI {
 public:
  static constexpr int SLOTS = 3;
  static constexpr int SLOT_STEP = 200;

  explicit SaveUI(const std::shared_ptr<platform::DisplayObjectContainer>& main = nullptr);
  std::string className() const override { return "cc.vyx.velisse.ui::SaveUI"; }
};

}  // namespace cc::vyx::velisse::ui
