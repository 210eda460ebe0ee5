#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::ui {

// The account login: an account name and a password sent as typed. The reply makes that account
// the saved one, with a fresh role holding only its own task progress, and enters the game.
class LoginUI : public UI {
 public:
  static constexpr int BLOCK_WIDTH = 530;
  static constexpr int ACCOUNT_LENGTH = 32;
  static constexpr int PASSWORD_LENGTH = 16;

  explicit LoginUI(const std::shared_ptr<platform::DisplayObjectContainer>& main = nullptr);
  std::string className() const override { return "cc.vyx.velisse.ui::LoginUI"; }

  void readDatas(int cmd, const platform::Value& data) override;

  const item::TextPtr& accountField() const { return account_; }
  const item::TextPtr& passwordField() const { return password_; }
  const item::ButtonPtr& loginButton() const { return login_; }
  const item::ButtonPtr& returnButton() const { return return_; }

  // An input field of the account screens: white text of the size, the field's size, limited to
  // the account pattern; masked for a password.
  static item::TextPtr field(double size, double w, double h, int maxLength, bool password);

 protected:
  void init() override;

 private:
  item::TextPtr account_;
  item::TextPtr password_;
  item::ButtonPtr login_;
  item::ButtonPtr return_;
};

}  // namespace cc::vyx::velisse::ui
