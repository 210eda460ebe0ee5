#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/ChipGridItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// The question before a paid retry of a lost job step: the title, the question, the count line
// (retries used of the job's limit) and the price, one chip per currency of the job's
// "change_result" in the order cash, gold, crystal, magic, honour.
class AlertWorkTip : public AlertWinItem {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 300;

  AlertWorkTip(int w, int h, int state = 1) : AlertWinItem(w, h, state) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkTip"; }

  // A new 500 x 300 dialog for the job record `data`; the handler hears its "close" (detail 1
  // for OK). Not yet placed: the caller pops it, modal and centred.
  static std::shared_ptr<AlertWorkTip> show(const std::string& text, const platform::Value& data,
                                            const std::string& title = "", int state = 1,
                                            const platform::Listener& closeHandler = nullptr);

  // "CHANG_FAIL" with its first "{n}" the retries used and its first "{n1}" the limit.
  static std::string countLine(std::int32_t used, std::int32_t limit);

  const TextPtr& titleText() const { return title_; }
  const TextPtr& bodyText() const { return body_; }
  const TextPtr& countText() const { return count_; }
  const ChipGridItemPtr& chips() const { return grid_; }

 protected:
  void init() override;

 private:
  data::JobsDataPtr job_;
  TextPtr title_;
  TextPtr body_;
  TextPtr count_;
  ChipGridItemPtr grid_;
};

using AlertWorkTipPtr = std::shared_ptr<AlertWorkTip>;

}  // namespace cc::vyx::velisse::item
