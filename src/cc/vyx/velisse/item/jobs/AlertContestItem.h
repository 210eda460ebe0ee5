#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/ContestData.h"
#include "cc/vyx/velisse/item/jobs/ScoreItem.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "vorn/data/ArrayList.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::item {

// The end of the contest, played without a request: the contest's opening story, the girl's
// score and then her rivals' in a random order, a second story, the first three places, and the
// story of the girl's place; then the job result. It names the contestants in the contest's
// score records (the girl as person 1001, each rival as the contest's person of that position)
// so that the podium news shows their portraits. Its placing is the contest's own, the one the
// result pays by. The stories take the taps; the show itself takes none.
class AlertContestItem : public AlertItem {
 public:
  static constexpr std::int32_t GIRL_PERSON = 1001;
  static constexpr std::int32_t OPENING_STORY = 5;
  static constexpr std::int32_t MIDDLE_STORY = 6;
  static constexpr std::int32_t PLACE_STORY = 7;
  static constexpr std::size_t PLACES_SHOWN = 3;
  static constexpr double TIP_Y = 40;
  static constexpr double TIP_SIZE = 30;
  static constexpr double GIRL_Y = 120;
  static constexpr double RISE_FROM_Y = 780;
  static constexpr double ROW_Y = 270;
  static constexpr double ROW_GAP = 150;

  AlertContestItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertContestItem"; }

  void run(int interval = 0) override;
  void dispose() override;

  bool playing() const { return queue() != nullptr; }

  // The story of the girl's place (from 0) in contest row `row`: "plot3" among the first three,
  // "plot5" instead for first place in the last contest (its "id" the number of contests),
  // "plot4" below.
  static std::string placementStory(const vorn::data::ArrayList& row, std::int32_t place);

  const TextPtr& tip() const { return tip_; }
  // The score phase's cards: the girl's, and the rivals' in the order they rise.
  const ScoreItemPtr& girlCard() const { return girlCard_; }
  const std::vector<ScoreItemPtr>& rivalCards() const { return rivalCards_; }
  // The first places' cards, first place first.
  const std::vector<ScoreItemPtr>& topCards() const { return topCards_; }
  const std::shared_ptr<Item>& scoreLayer() const { return scoreLayer_; }
  const std::shared_ptr<Item>& topLayer() const { return topLayer_; }

 protected:
  void init() override;

 private:
  void nameContestants();
  ScoreItemPtr card(const data::ScoreDataPtr& score, const std::string& value) const;
  vorn::utils::opers::OperPtr story(std::int32_t type, const char* column) const;
  vorn::utils::opers::OperPtr scorePhase();
  vorn::utils::opers::OperPtr topPhase();
  vorn::utils::opers::OperPtr placementPhase() const;
  void setTip(const char* suffix);
  void toEnd();

  // The popup covers the stage as it was when the popup was made.
  double stageWidth_;
  double stageHeight_;
  data::ContestDataPtr contest_;
  vorn::data::ArrayListPtr row_;
  TextPtr tip_;
  ScoreItemPtr girlCard_;
  std::vector<ScoreItemPtr> rivalCards_;
  std::vector<ScoreItemPtr> topCards_;
  std::shared_ptr<Item> scoreLayer_;
  std::shared_ptr<Item> topLayer_;
};

using AlertContestItemPtr = std::shared_ptr<AlertContestItem>;

}  // namespace cc::vyx::velisse::item
