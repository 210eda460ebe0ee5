/*
 * Merges study replies into one lasting object and looks lines up by id. Lines pile up across
 * parses, while the outcome fields and the reward are updated in place.
 */
#include "cc/vyx/velisse/data/StudysData.h"

namespace cc::vyx::velisse::data {

StudyDataPtr StudysData::getStudy(std::int32_t id) const {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if ((*it)->id() == id) return *it;
  return nullptr;
}

void StudysData::parse(const Json& data) {
  using Rule = Reply::Rule;
  ObjectBase::parse(data);
  Reply::read(data, "is_win", wined_, Rule::Present);
  Reply::read(data, "type", type_, Rule::True);
  Reply::read(data, "win_count", winCount_, Rule::Present);
  if (const Json* lines = Reply::get(data, "study_level"); lines && lines->is_array()) {
    for (const auto& entry : *lines) {
      auto line = std::make_shared<StudyData>();
      line->parse(entry);
      list_.push_back(std::move(line));
    }
  }
  if (const Json* reward = Reply::get(data, "reward")) reward_->parse(*reward);
  // Read after the reward because it sits beside it in the reply, and so overrides a value the
  // reward's parse may have set.
  if (const Json* tired = Reply::get(data, "tired_point"))
    reward_->setTiredPoint(Reply::toInt(*tired));
}

}  // namespace cc::vyx::velisse::data
