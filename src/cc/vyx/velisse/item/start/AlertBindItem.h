#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// Binds the guest account to an account name and a password of the player's own. For a bound
// account it only shows the account, read-only, without the Bind button.
class AlertBindItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 400;
  static constexpr std::size_t LEAST = 6;
  static constexpr std::size_t MOST = 16;
  static constexpr const char* HINT = "帐号和密码为长度6－16个英文字母或数字组合";

  AlertBindItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertBindItem"; }

  // The reply to REG_KEY; other replies are not for this popup.
  void readDatas(int cmd, const platform::Value& data) override;

  // The Bind button: the first failing check speaks; otherwise the texts are sent and kept.
  void bind();
  // The message of the first check the two texts fail; "" when they pass.
  static std::string check(const std::string& acct, const std::string& pass);

  const TextPtr& accountField() const { return account_; }
  const TextPtr& passwordField() const { return password_; }
  const ButtonPtr& bindButton() const { return bind_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  TextPtr account_;
  TextPtr password_;
  ButtonPtr bind_;
  ButtonPtr close_;
  std::string sentAcct_;
  std::string sentPass_;
};

}  // namespace cc::vyx::velisse::item
