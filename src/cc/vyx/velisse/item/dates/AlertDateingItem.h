#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/RewardData.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/ExpBarItem.h"
#include "cc/vyx/velisse/item/kit/ExpItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/SlipItem.h"
#include "cc/vyx/velisse/item/kit/TimeItem2.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::item {

// The date under way: its picture and countdown, then the Finish button that claims the reward.
// The reply's currencies and goods go into the bag at once and the date ends; then the popup
// plays the reward in itself (each currency at the rate it was paid at, the ability gain with its
// bar, the goods), followed by the story and the news of every event that fired. Close does
// nothing while that plays.
class AlertDateingItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 550;
  static constexpr int TOP_BAND = 32;
  static constexpr int ROWS_Y = 400;
  static constexpr int ROW_HEIGHT = 50;

  AlertDateingItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertDateingItem"; }

  // REWARD_DATE_KEY: the reward booked and presented; others are not for this popup.
  void readDatas(int cmd, const platform::Value& data) override;
  // Steps the presentation; once it has ended it goes and the close button acts again.
  void run(int interval = 0) override;

  // What the controls do.
  void claim();
  void close();
  // Finish once the countdown has run out, else the countdown running.
  void showCountdown();

  // The base amount a row shows first: the amount divided by max(1, rate div 100), cut.
  static std::int32_t baseAmount(std::int32_t amount, std::int32_t rate);
  // How long a bar takes to sweep from `from` to `to` percent: 500 ms a whole bar, cut.
  static int sweepMs(int from, int to);

  // A currency row of the presentation.
  struct CurrencyRow {
    std::int32_t type = 0;
    std::shared_ptr<IconStateItem> chip;
  };

  const ImagePtr& picture() const { return picture_; }
  const std::shared_ptr<TimeItem2>& countdown() const { return countdown_; }
  const ButtonPtr& finishButton() const { return finish_; }
  const ButtonPtr& closeButton() const { return close_; }
  const SlipItemPtr& goodsStrip() const { return strip_; }
  const Scale9GridPtr& frame() const { return frame_; }
  const ImagePtr& bottomLine() const { return bottomLine_; }
  const data::Json& reply() const { return reply_; }
  bool presenting() const { return queue() != nullptr; }
  const std::vector<CurrencyRow>& currencyRows() const { return currencyRows_; }
  const std::shared_ptr<IconStateItem>& abilityChip() const { return abilityChip_; }
  const ExpBarItemPtr& abilityBar() const { return abilityBar_; }
  const std::vector<PropItemPtr>& goodsCells() const { return goodsCells_; }
  // The two sequences as built: the reward's steps and the events' steps.
  const std::vector<vorn::utils::opers::OperPtr>& rewardSteps() const { return rewardSteps_; }
  const std::vector<vorn::utils::opers::OperPtr>& eventSteps() const { return eventSteps_; }

  // The countdown stops observing the date with the popup.
  void dispose() override;

 protected:
  void init() override;

 private:
  using Steps = std::vector<vorn::utils::opers::OperPtr>;

  void rewarded(const data::Json& reply);
  double addCurrencies(const data::RewardData& reward, std::int32_t rate, double cursor);
  double addAbility(const data::RewardData& reward, double cursor);
  double addGoods(const data::RewardData& reward, double cursor);
  void addEvents();
  void startPresentation();
  void endPresentation();
  void rowBar(double cursor);

  Scale9GridPtr frame_;
  ImagePtr bottomLine_;
  ImagePtr picture_;
  std::shared_ptr<TimeItem2> countdown_;
  ButtonPtr finish_;
  ButtonPtr close_;
  SlipItemPtr strip_;
  ItemPtr rows_;
  data::Json reply_;
  // The reward as the presentation shows it, kept while its rows and cells stand.
  data::RewardDataPtr shown_;
  std::vector<CurrencyRow> currencyRows_;
  std::shared_ptr<IconStateItem> abilityChip_;
  ExpBarItemPtr abilityBar_;
  std::vector<PropItemPtr> goodsCells_;
  Steps rewardSteps_;
  Steps eventSteps_;
};

using AlertDateingItemPtr = std::shared_ptr<AlertDateingItem>;

}  // namespace cc::vyx::velisse::item
