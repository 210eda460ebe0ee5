#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::ui {

// The registration screen: account, password twice and a name, checked in order, then sent as a
// new account. Nothing in the game opens it; it is reached only by its id.
class RegUI : public UI {
 public:
  explicit RegUI(const std::shared_ptr<platform::DisplayObjectContainer>& main = nullptr);
  std::string className() const override { return "cc.vyx.velisse.ui::RegUI"; }

  void readDatas(int cmd, const platform::Value& data) override;

  // The OK button.
  void submit();
  // The message of the first check the form fails; "" when it passes.
  static std::string check(const std::string& acct, const std::string& pass,
                           const std::string& repeat, const std::string& name);
  // The name checks the registration and the name-entry screens share.
  static std::string checkName(const std::string& name);

  const item::TextPtr& accountField() const { return account_; }
  const item::TextPtr& passwordField() const { return password_; }
  const item::TextPtr& repeatField() const { return repeat_; }
  const item::TextPtr& nameField() const { return name_; }
  const item::ButtonPtr& okButton() const { return ok_; }
  const item::ButtonPtr& cancelButton() const { return cancel_; }

  // A text button of the thin screens.
  static item::ButtonPtr textButton(const std::string& label);
  // A label and its field, the field centred across the stage.
  static item::TextPtr labelled(UI& screen, const std::string& label, double y, int maxLength,
                                bool password, bool anyCharacters);

 private:
  item::TextPtr account_;
  item::TextPtr password_;
  item::TextPtr repeat_;
  item::TextPtr name_;
  item::ButtonPtr ok_;
  item::ButtonPtr cancel_;
  std::string sentAcct_;
  std::string sentPass_;
};

}  // namespace cc::vyx::velisse::ui
