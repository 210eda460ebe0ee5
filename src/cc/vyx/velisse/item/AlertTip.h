#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/AlertItem.h"
#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

// The stock message box's place until the stock dialogs arrive: a 500 x 300 box carrying its
// text, title and state; a tap closes it.
class AlertTip : public AlertItem {
 public:
  AlertTip(std::string text, std::string title, int state);
  std::string className() const override { return "cc.vyx.velisse.item::AlertTip"; }

  // Builds the box (it is not shown); `closeHandler` gets its "close" event.
  static std::shared_ptr<AlertTip> show(const std::string& text, const std::string& title = "",
                                        int state = 1, const platform::Listener& closeHandler = {});

  const std::string& text() const { return text_; }
  const std::string& title() const { return title_; }
  int state() const { return state_; }

 private:
  std::string text_;
  std::string title_;
  int state_;
};

using AlertTipPtr = std::shared_ptr<AlertTip>;

}  // namespace cc::vyx::velisse::item
