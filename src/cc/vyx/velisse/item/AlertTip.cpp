/*
 * Builds message boxes of a fixed size. show hands the new box back to the caller, who has to keep
 * it and put it on screen.
 */
#include "cc/vyx/velisse/item/AlertTip.h"

#include "vorn/events/CloseEvent.h"

namespace cc::vyx::velisse::item {

AlertTip::AlertTip(std::string text, std::string title, int state)
    : text_(std::move(text)), title_(std::move(title)), state_(state) {
  setSize(500, 300);
}

std::shared_ptr<AlertTip> AlertTip::show(const std::string& text, const std::string& title,
                                         int state, const platform::Listener& closeHandler) {
  auto box = std::make_shared<AlertTip>(text, title, state);
  // The default listener is empty and is not registered.
  if (closeHandler) box->addEventListener(vorn::events::CloseEvent::CLOSE, closeHandler);
  return box;
}

}  // namespace cc::vyx::velisse::item
