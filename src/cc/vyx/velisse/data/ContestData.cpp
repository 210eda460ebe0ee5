/*
 * Reads a contest result and derives the standings from it on demand. Each call to ranking builds
 * a fresh list that shares the score records, and place searches that list, so both follow later
 * score changes.
 */
#include "cc/vyx/velisse/data/ContestData.h"

#include <algorithm>

namespace cc::vyx::velisse::data {

std::vector<ScoreDataPtr> ContestData::ranking() const {
  std::vector<ScoreDataPtr> out;
  if (list_)
    for (const auto& rival : *list_)
      if (rival) out.push_back(rival);
  if (score_) out.push_back(score_);
  // The stable sort keeps the player, added last, below her equals: rivals 90 and 70 with a player
  // on 90 give rival, player, rival, so place returns 1.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a->value() > b->value(); });
  return out;
}

std::int32_t ContestData::place() const {
  auto order = ranking();
  // Compares pointers rather than scores, so a rival with an equal score is not taken for the
  // player.
  auto at = std::find(order.begin(), order.end(), score_);
  return at == order.end() ? 0 : static_cast<std::int32_t>(at - order.begin());
}

void ContestData::initialize() {
  reward_->initialize();
}

void ContestData::parse(const Json& data) {
  if (const Json* score = Reply::get(data, "score")) score_->setValue(Reply::toInt(*score));
  if (const Json* reward = Reply::get(data, "reward")) reward_->parse(*reward);
  Reply::read(data, "rank", rank_, Reply::Rule::Present);
  if (const Json* team = Reply::get(data, "score_team", Reply::Rule::True)) {
    // Built apart and moved in whole, so new rivals replace the old ones instead of joining them.
    Scores scores;
    for (const auto& piece : Reply::split(Reply::toText(*team), ',')) {
      auto rival = std::make_shared<ScoreData>();
      rival->setValue(Reply::textToInt(piece));
      scores.push_back(std::move(rival));
    }
    list_ = std::move(scores);
  }
}

}  // namespace cc::vyx::velisse::data
