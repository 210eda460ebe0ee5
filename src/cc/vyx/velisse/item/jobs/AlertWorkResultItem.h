#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/ExpBarItem.h"
#include "cc/vyx/velisse/item/kit/ExpItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/MapItem.h"
#include "cc/vyx/velisse/item/kit/PercentItem.h"
#include "cc/vyx/velisse/item/kit/SlipItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::item {

// The result of a finished job, shown from the job record and the reply that ended the job. One
// sequence, started as soon as the popup is placed, shows the assessment, the stars, the new
// placing and its figure, each reward currency with the multiplier the stars (the contest: the
// place) earned, the girl's experience with its level changes, the items won, then the star
// story and the news the job set off. When it has ended the job counts towards the
// achievements, the refreshed job list is taken and the finished achievements are claimed; only
// then does the close button work. The bag already holds the reward: the popup books only the
// girl's experience, and on closing clears what the job left behind.
class AlertWorkResultItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr double TITLE_Y = 26;
  static constexpr double PICTURE_SCALE = 0.85;
  static constexpr double PICTURE_Y = 76;
  static constexpr double ROWS_Y = PICTURE_Y + 225 * PICTURE_SCALE + 14;
  static constexpr double ROW_GAP = 50;
  static constexpr double ROW_X = 25;
  static constexpr double ROW_WIDTH = WIDTH - 2 * ROW_X;
  static constexpr double ROW_HEIGHT = 46;
  static constexpr double ITEMS_X = 15;
  static constexpr double ITEMS_WIDTH = 520;
  static constexpr double ITEMS_HEIGHT = 140;
  static constexpr double CELL_SCALE = 0.85;
  static constexpr double CELL_GAP = 170;
  static constexpr double BOTTOM_MARGIN = 34;
  static constexpr double STAR_GAP = 36;
  static constexpr double BAR_X = 190;
  static constexpr std::int32_t CONTEST_TYPE = 6;
  static constexpr std::int32_t STAR_STORY = 10;
  static constexpr std::size_t BAR_KEPT_FROM = 4;

  AlertWorkResultItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkResultItem"; }

  // Replies are not this popup's.
  void readDatas(int, const platform::Value&) override {}
  void run(int interval = 0) override;
  void dispose() override;

  void onClickClose();
  bool presenting() const { return queue() != nullptr; }

  // The assessment in whole percent: the rate less its reduction when there is one.
  static std::int32_t assessment(std::int32_t rate, std::int32_t reduceRate);
  // The multiplier in percent a reward row shows: by the stars, or for the contest by the place
  // (from 1).
  static std::int32_t starMultiplier(std::int32_t stars);
  static std::int32_t placeMultiplier(std::int32_t place);
  // A reward row before its grow: the amount without the multiplier, " x", the multiplier, "%".
  static std::string baseText(std::int32_t amount, std::int32_t multiplier);
  // The label picture of a job line's ranking figure; "" for a line without one.
  static std::string figureLabel(std::int32_t lineType);
  // The number of rows a job record yields, and the popup's height for them.
  static std::size_t rowCount(const data::JobsData& job);
  static double heightFor(std::size_t rows, bool items);

  std::int32_t multiplier() const { return multiplier_; }
  // The reply that ended the job, as the popup took it when it was built.
  const data::Json& reply() const { return reply_; }
  const TextPtr& title() const { return title_; }
  const MapItemPtr& picture() const { return picture_; }
  const ButtonPtr& closeButton() const { return close_; }
  const std::shared_ptr<PercentItem>& assessmentNumber() const { return assess_; }
  const ImagePtr& starLabel() const { return starLabel_; }
  const std::vector<ImagePtr>& stars() const { return stars_; }
  // The placing's rows, null without a placing: the place, then the figure.
  const std::shared_ptr<IconStateItem>& rankRow() const { return rankRow_; }
  const std::shared_ptr<IconStateItem>& figureRow() const { return figureRow_; }
  const std::vector<std::shared_ptr<IconStateItem>>& rewardRows() const { return rewardRows_; }
  const std::shared_ptr<IconStateItem>& levelRow() const { return levelRow_; }
  const ExpBarItemPtr& expBar() const { return expBar_; }
  const std::shared_ptr<ExpItem>& gainLabel() const { return gain_; }
  const std::shared_ptr<SlipItem>& itemList() const { return items_; }
  const std::vector<std::shared_ptr<Item>>& cells() const { return cells_; }
  // Every row frame, in order from the top.
  const std::vector<std::shared_ptr<Item>>& rows() const { return rows_; }

 protected:
  void init() override;

 private:
  const data::RewardDataPtr& rewardBundle() const;
  std::shared_ptr<Item> addRow();
  void build();
  vorn::utils::opers::OperPtr getRewardOper();
  void assessmentSteps(std::vector<vorn::utils::opers::OperPtr>& steps);
  void starSteps(std::vector<vorn::utils::opers::OperPtr>& steps);
  void rankSteps(std::vector<vorn::utils::opers::OperPtr>& steps);
  void currencySteps(std::vector<vorn::utils::opers::OperPtr>& steps);
  void experienceSteps(std::vector<vorn::utils::opers::OperPtr>& steps);
  void itemSteps(std::vector<vorn::utils::opers::OperPtr>& steps);
  vorn::utils::opers::OperPtr getStoryOper() const;
  vorn::utils::opers::OperPtr getEventOper() const;
  void toEnd();

  data::Json reply_;
  std::int32_t multiplier_ = 100;
  std::size_t rowCount_ = 0;
  TextPtr title_;
  MapItemPtr picture_;
  ButtonPtr close_;
  std::vector<std::shared_ptr<Item>> rows_;
  std::shared_ptr<PercentItem> assess_;
  ImagePtr starLabel_;
  std::vector<ImagePtr> stars_;
  std::shared_ptr<IconStateItem> rankRow_;
  std::shared_ptr<IconStateItem> figureRow_;
  std::vector<std::shared_ptr<IconStateItem>> rewardRows_;
  std::shared_ptr<IconStateItem> levelRow_;
  ExpBarItemPtr expBar_;
  std::shared_ptr<ExpItem> gain_;
  std::shared_ptr<SlipItem> items_;
  std::vector<std::shared_ptr<Item>> cells_;
};

using AlertWorkResultItemPtr = std::shared_ptr<AlertWorkResultItem>;

}  // namespace cc::vyx::velisse::item
