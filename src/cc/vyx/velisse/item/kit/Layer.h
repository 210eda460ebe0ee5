#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::item {

// A grouping layer that keeps its touches on (the girl model and its touch areas).
class Layer : public ui::UI {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::Layer"; }

  virtual void show() {}
  virtual void hide() {}
};

using LayerPtr = std::shared_ptr<Layer>;

}  // namespace cc::vyx::velisse::item
