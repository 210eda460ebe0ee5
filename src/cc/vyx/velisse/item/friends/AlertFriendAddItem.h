#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// Adding a friend by the friend's six-character code. The field holds what is typed; leaving it
// upper-cases the held code. Add checks and sends the held code, never the field's text (which
// may still be the prompt).
class AlertFriendAddItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 470;
  static constexpr int CODE_LENGTH = 6;
  static constexpr const char* CODE_CHARS = "A-Za-z0-9";
  static constexpr std::uint32_t PROMPT_COLOR = 0xAAAAAA;
  static constexpr std::uint32_t TYPING_COLOR = 0xEED14A;

  AlertFriendAddItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertFriendAddItem"; }

  // ADD_FRIEND_KEY: back to a fresh friend list. Other replies are not for this popup.
  void readDatas(int cmd, const platform::Value& data) override;

  // The Add button: a missing or short code is told; a whole one is sent.
  void add();
  const std::string& held() const { return held_; }

  const TextPtr& codeField() const { return field_; }
  const ButtonPtr& addButton() const { return add_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  void focused();
  void changed();
  void left();

  TextPtr field_;
  ButtonPtr add_;
  ButtonPtr close_;
  std::string held_;
};

using AlertFriendAddItemPtr = std::shared_ptr<AlertFriendAddItem>;

}  // namespace cc::vyx::velisse::item
