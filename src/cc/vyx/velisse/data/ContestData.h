#pragma once

#include <optional>
#include <vector>

#include "cc/vyx/velisse/data/RewardData.h"
#include "cc/vyx/velisse/data/ScoreData.h"

namespace cc::vyx::velisse::data {

// The result of a contest job: the player's score, the rivals' scores, the placement and the
// reward.
class ContestData : public ObjectBase {
 public:
  using Scores = std::vector<ScoreDataPtr>;

  std::string className() const override { return "cc.vyx.velisse.data::ContestData"; }

  const ScoreDataPtr& score() const { return score_; }
  // The rivals in the order of the reply; nothing until a reply names them.
  const std::optional<Scores>& list() const { return list_; }
  const RewardDataPtr& reward() const { return reward_; }
  std::int32_t rank() const { return rank_; }

  // The placing every screen of a contest shows: the rivals in reply order, then the player,
  // sorted from the highest score down; a rival with the player's score stays above her.
  std::vector<ScoreDataPtr> ranking() const;
  // The player's position in ranking(), from 0; 0 when nobody else took part.
  std::int32_t place() const;

  // Only the reward is emptied; score, rivals and rank stay until the next reply.
  void initialize() override;
  // `score`, `reward`, `rank`, then `score_team` (a text of comma-separated scores); no id.
  void parse(const Json& data) override;

 private:
  ScoreDataPtr score_ = std::make_shared<ScoreData>();
  std::optional<Scores> list_;
  RewardDataPtr reward_ = std::make_shared<RewardData>();
  std::int32_t rank_ = 0;
};

using ContestDataPtr = std::shared_ptr<ContestData>;

}  // namespace cc::vyx::velisse::data
