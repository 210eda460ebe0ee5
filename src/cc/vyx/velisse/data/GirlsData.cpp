/*
 * Holds the girls in order of arrival and finds them by id or place. The chosen place is a plain
 * number, so it is not tied to a girl if the list changes.
 */
#include "cc/vyx/velisse/data/GirlsData.h"

#include <algorithm>

namespace cc::vyx::velisse::data {

void GirlsData::addGirl(GirlDataPtr girl) {
  if (girl && !getGirl(girl->id())) list_.push_back(std::move(girl));
}

GirlDataPtr GirlsData::getGirl(std::int32_t id) const {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if ((*it)->id() == id) return *it;
  return nullptr;
}

GirlDataPtr GirlsData::getGirlIndex(std::int32_t i) const {
  // The negative test comes first, since the cast would turn -1 into a huge index.
  if (i < 0 || static_cast<std::size_t>(i) >= list_.size()) return nullptr;
  return list_[static_cast<std::size_t>(i)];
}

void GirlsData::setIndex(const GirlDataPtr& girl) {
  auto it = std::find(list_.begin(), list_.end(), girl);
  // With -1 stored, getCurrentGirl() gives null.
  index_ = it == list_.end() ? -1 : static_cast<std::int32_t>(it - list_.begin());
}

void GirlsData::parse(const Json& data) {
  if (!data.is_array()) return;
  for (const auto& entry : data) {
    auto girl = std::make_shared<GirlData>();
    girl->parse(entry);
    // Appended without addGirl()'s id check; of two girls with one id, getGirl() finds the later.
    list_.push_back(std::move(girl));
  }
}

}  // namespace cc::vyx::velisse::data
