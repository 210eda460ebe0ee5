#include "cc/vyx/velisse/data/ContestData.h"

namespace cc::vyx::velisse::data {

void ContestData::initialize() {
  reward_->initialize();
}

void ContestData::parse(const Json& data) {
  if (const Json* score = Reply::get(data, "score")) score_->setValue(Reply::toInt(*score));
  if (const Json* reward = Reply::get(data, "reward")) reward_->parse(*reward);
  Reply::read(data, "rank", rank_, Reply::Rule::Present);
  if (const Json* team = Reply::get(data, "score_team", Reply::Rule::True)) {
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
