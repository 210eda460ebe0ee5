#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The confirmation before gold buys the VIP pass or the date boost: title, text and the gold
// chip of the price. It sends nothing and changes nothing; the caller acts on detail 1.
class AlertVipTip : public AlertWinItem {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 300;
  static constexpr int PRICE = 300;

  AlertVipTip(int w, int h, int state = 0) : AlertWinItem(w, h, state), w_(w) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertVipTip"; }

  // `gold` is the price shown on the chip: the amount the confirmed purchase takes.
  static std::shared_ptr<AlertVipTip> show(const std::string& text, const std::string& title = "",
                                           int state = 1,
                                           const platform::Listener& closeHandler = nullptr,
                                           int gold = PRICE);

  const TextPtr& titleText() const { return title_; }
  const TextPtr& bodyText() const { return body_; }
  const IconItemPtr& chip() const { return chip_; }

 protected:
  void init() override;

 private:
  int w_;
  int gold_ = PRICE;
  TextPtr title_;
  TextPtr body_;
  IconItemPtr chip_;
};

using AlertVipTipPtr = std::shared_ptr<AlertVipTip>;

}  // namespace cc::vyx::velisse::item
