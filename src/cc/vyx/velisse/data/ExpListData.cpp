/*
 * Keeps experience entries in order, shared with whoever added them. Clearing the list disposes
 * the entries too, while removing or replacing one only lets go of it.
 */
#include "cc/vyx/velisse/data/ExpListData.h"

#include <algorithm>

namespace cc::vyx::velisse::data {

void ExpListData::addExp(ExpDataPtr e) {
  if (e) list_.push_back(std::move(e));
}

void ExpListData::removeExp(const ExpDataPtr& e) {
  // Compares pointers, so an equal but separate entry does not match.
  auto it = std::find(list_.begin(), list_.end(), e);
  if (it != list_.end()) list_.erase(it);
}

ExpDataPtr ExpListData::getExp(std::int32_t type) const {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if ((*it)->type() == type) return *it;
  return nullptr;
}

void ExpListData::disposeEntries() {
  for (auto& e : list_) e->dispose();
  list_.clear();
}

void ExpListData::initialize() {
  ObjectBase::initialize();
  disposeEntries();
}

void ExpListData::dispose() {
  disposeEntries();
  ObjectBase::dispose();
}

void ExpListData::parse(const Json& data) {
  if (!data.is_array()) return;
  for (std::size_t i = 0; i < data.size(); ++i) {
    auto e = std::make_shared<ExpData>();
    // Fills a fresh entry, so holders of the replaced one see no change.
    e->parse(data[i]);
    if (i < list_.size())
      list_[i] = std::move(e);
    else
      list_.push_back(std::move(e));
  }
}

}  // namespace cc::vyx::velisse::data
