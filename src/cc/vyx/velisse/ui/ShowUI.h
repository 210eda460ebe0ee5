#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/touch/TouchGirlItem.h"
#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::ui {

// The touch screen: the girl's standing model to be touched, and nothing else.
class ShowUI : public UI {
 public:
  // Builds its content at once; the navigator adds it to the application layer.
  ShowUI();
  std::string className() const override { return "cc.vyx.velisse.ui::ShowUI"; }

  const item::TouchGirlItemPtr& girl() const { return girl_; }

 private:
  item::TouchGirlItemPtr girl_;
};

using ShowUIPtr = std::shared_ptr<ShowUI>;

}  // namespace cc::vyx::velisse::ui
