#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/JobData.h"
#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/ChipGridItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// The price tip of a paid refresh: title, text and the price chips of the job category it is
// about (one "-" chip per currency in the chip grid). It sends nothing and takes nothing; the
// caller acts on OK (detail 1).
class AlertWorkRefreshTip : public AlertWinItem {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 300;

  AlertWorkRefreshTip(int w, int h, int state = 0) : AlertWinItem(w, h, state), w_(w) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkRefreshTip"; }

  // A new 500 x 300 tip with data {title, text}; `data` is the category (a JobData) whose price
  // it shows. Not yet placed: the caller pops it, modal and centred. A handler given here hears
  // its "close".
  static std::shared_ptr<AlertWorkRefreshTip> show(
      const std::string& text, const platform::Value& data, const std::string& title = "",
      int state = 1, const platform::Listener& closeHandler = nullptr);

  // The category the tip is about.
  const data::JobDataPtr& category() const { return category_; }
  const TextPtr& titleText() const { return title_; }
  const TextPtr& bodyText() const { return body_; }
  const ChipGridItemPtr& grid() const { return grid_; }

 protected:
  void init() override;

 private:
  int w_;
  data::JobDataPtr category_;
  TextPtr title_;
  TextPtr body_;
  ChipGridItemPtr grid_;
};

using AlertWorkRefreshTipPtr = std::shared_ptr<AlertWorkRefreshTip>;

}  // namespace cc::vyx::velisse::item
