#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/ChipGridItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// The confirmation of a paid retry of a lost study: title, text and what the retry costs, the
// course's "change_result" price as spending chips. It sends nothing; the caller acts on OK
// (detail 1).
class AlertStudyTip : public AlertWinItem {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 300;
  static constexpr double TEXT_WIDTH = 350;
  static constexpr double TEXT_HEIGHT = 75;
  static constexpr double CHIPS_X = 50;
  // Under the text area (which ends at 130), not over it.
  static constexpr double CHIPS_Y = 135;
  static constexpr double CHIPS_WIDTH = 400;

  AlertStudyTip(int w, int h, int state = 0) : AlertWinItem(w, h, state), w_(w) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertStudyTip"; }

  // A new 500 x 300 tip with data {title, text}; `data` is the study state (StudysData), whose
  // course names the price. Not yet placed: the caller pops it, modal and centred.
  static std::shared_ptr<AlertStudyTip> show(const std::string& text, const platform::Value& data,
                                             const std::string& title = "", int state = 3,
                                             const platform::Listener& closeHandler = nullptr);

  // The paid retry's price of a course: the "change_result" cell read as currency type and
  // amount pairs, all fields ":"-separated ("2:30:3:5"). A pair whose type is not a currency (1
  // to 5) or whose fields are no whole numbers is left out, as is an amount of 0 or less; the
  // first pair of a type wins. Null when nothing is left.
  static data::NeedDataPtr retryPrice(std::int32_t courseId);

  std::int32_t courseId() const { return courseId_; }
  const TextPtr& titleText() const { return title_; }
  const TextPtr& bodyText() const { return body_; }
  const ChipGridItemPtr& chips() const { return chips_; }

 protected:
  void init() override;

 private:
  int w_;
  std::int32_t courseId_ = 0;
  TextPtr title_;
  TextPtr body_;
  ChipGridItemPtr chips_;
};

using AlertStudyTipPtr = std::shared_ptr<AlertStudyTip>;

}  // namespace cc::vyx::velisse::item
