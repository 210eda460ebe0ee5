#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/news/AlertNewsItem.h"
#include "platform/core/Value.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::utils {

// Shows the news of one event entry {id, reward}: the popup of the event's "sys_news" row spins
// in from the middle of the stage, holds, hands the entry to a reward presentation (not waited
// for) and ends; from then on the next tap anywhere closes the popup. An event without a news
// row of a known kind shows nothing and ends at once.
class NewsOper : public vorn::utils::opers::Oper {
 public:
  static constexpr int SPIN_MS = 500;
  static constexpr int HOLD_MS = 2000;

  explicit NewsOper(const platform::Value& data);

  std::string className() const override { return "cc.vyx.velisse.utils::NewsOper"; }

  void execute() override;
  // Steps the inner sequence; ends on the first frame after it has ended.
  void run(int interval = 0) override;
  // The inner sequence goes and the popup is armed, whenever the oper ends.
  void dispose() override;

  const platform::Value& data() const { return data_; }
  // Null before execute() and when there is nothing to show.
  const item::AlertNewsItemPtr& popup() const { return popup_; }

  // The popup an entry's news row asks for, not yet placed; null when there is none.
  static item::AlertNewsItemPtr popupFor(const platform::Value& entry);

 private:
  platform::Value data_;
  item::AlertNewsItemPtr popup_;
};

using NewsOperPtr = std::shared_ptr<NewsOper>;

}  // namespace cc::vyx::velisse::utils
