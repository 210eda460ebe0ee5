#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::ui {

// The name-entry screen: a name checked as the registration screen checks it, sent with the
// saved account. Nothing in the game opens it; it is reached only by its id.
class CreateUI : public UI {
 public:
  explicit CreateUI(const std::shared_ptr<platform::DisplayObjectContainer>& main = nullptr);
  std::string className() const override { return "cc.vyx.velisse.ui::CreateUI"; }

  void readDatas(int cmd, const platform::Value& data) override;
  // The OK button.
  void submit();

  const item::TextPtr& nameField() const { return name_; }
  const item::ButtonPtr& okButton() const { return ok_; }
  const item::ButtonPtr& cancelButton() const { return cancel_; }

 private:
  item::TextPtr name_;
  item::ButtonPtr ok_;
  item::ButtonPtr cancel_;
};

}  // namespace cc::vyx::velisse::ui
