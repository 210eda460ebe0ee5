#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The bar across the top of a full-screen screen or popup: a framed title and a close button
// that steps the navigator back (nothing happens while no navigator is installed).
class TitleItem : public Item {
 public:
  static constexpr int TITLE = 1;
  static constexpr int CLOSE = 2;

  explicit TitleItem(std::optional<std::string> title = std::nullopt, int state = TITLE | CLOSE);

  std::string className() const override { return "cc.vyx.velisse.item::TitleItem"; }

  bool titleed() const { return (state_ & TITLE) != 0; }
  bool closeed() const { return (state_ & CLOSE) != 0; }
  // The same text again does nothing; otherwise kept and, once built, shown.
  void setTitle(const std::string& title);
  const std::optional<std::string>& title() const { return title_; }

  const Scale9GridPtr& bar() const { return bar_; }
  const TextPtr& text() const { return text_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  void showTitle();

  std::optional<std::string> title_;
  int state_;
  Scale9GridPtr bar_;
  TextPtr text_;
  ButtonPtr close_;
};

using TitleItemPtr = std::shared_ptr<TitleItem>;

}  // namespace cc::vyx::velisse::item
