#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::ui {

void UI::dispose() {
  if (disposeed()) return;
  auto hold = self();
  View::dispose();
  if (auto queue = std::move(queue_)) queue->dispose();
}

}  // namespace cc::vyx::velisse::ui
