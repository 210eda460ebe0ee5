/*
 * Ends a screen together with its queue, and switches its per-frame running.
 */
#include "cc/vyx/velisse/ui/UI.h"

#include "vorn/utils/IRunnable.h"
#include "vorn/utils/ThreadManager.h"

namespace cc::vyx::velisse::ui {

void UI::dispose() {
  if (disposeed()) return;
  // Keeps the screen alive if View::dispose() drops the last other reference, as queue_ is still
  // read afterwards.
  auto hold = self();
  View::dispose();
  if (auto queue = std::move(queue_)) queue->dispose();
}

void UI::pump(bool on) {
  auto runnable = std::dynamic_pointer_cast<vorn::utils::IRunnable>(self());
  if (!runnable || (on && disposeed())) return;
  if (on)
    vorn::utils::ThreadManager::add(runnable);
  else
    vorn::utils::ThreadManager::remove(runnable);
}

}  // namespace cc::vyx::velisse::ui
