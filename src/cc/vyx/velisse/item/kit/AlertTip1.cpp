/*
 * Makes the box as its own class, then reuses the inherited prepare() for the record and the close
 * handler.
 */
#include "cc/vyx/velisse/item/kit/AlertTip1.h"

namespace cc::vyx::velisse::item {

std::shared_ptr<AlertTip1> AlertTip1::show(const std::string& text, const std::string& title,
                                           int state, const platform::Listener& closeHandler) {
  auto box = std::make_shared<AlertTip1>(WIDTH, HEIGHT, state);
  prepare(*box, text, title, closeHandler);
  return box;
}

}  // namespace cc::vyx::velisse::item
