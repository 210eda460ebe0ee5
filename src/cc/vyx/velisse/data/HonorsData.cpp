/*
 * Builds the achievement list from the table once, then updates those records in place from
 * replies and job results. parse() finishes by running each state machine, which comes back here
 * through getActivation() to test requirements; update() only counts, so its effect on completion
 * shows after the next execute(). The girls are held weakly, so this list does not keep them
 * alive.
 */
#include "cc/vyx/velisse/data/HonorsData.h"

#include <algorithm>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/GirlsData.h"

namespace cc::vyx::velisse::data {

namespace {

constexpr const char* kTable = "sys_achievement";

// Calls `test(first, second)` on every entry of a requirement cell that has at least two
// fields, from the last to the first; false as soon as one test fails.
template <class Test>
bool everyPair(const std::string& cell, Test test) {
  auto entries = Reply::split(cell, ',');
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    auto fields = Reply::split(*it, ':');
    // Short entries are skipped, so an empty cell sets no requirement and passes.
    if (fields.size() < 2) continue;
    if (!test(Reply::textToInt(fields[0]), Reply::textToInt(fields[1]))) return false;
  }
  return true;
}

}  // namespace

HonorsData::HonorsData(std::weak_ptr<const GirlsData> girls) : girls_(std::move(girls)) {
  auto table = Common::getConfigAllObject(kTable);
  // Without the table the list stays empty, and later replies find no record to update.
  if (!table) return;
  std::vector<std::pair<std::string, vorn::data::ArrayListPtr>> rows;
  // Collected first so that the rows can be walked backwards.
  for (auto entry : *table)
    if (auto row = entry.value.as<vorn::data::ArrayList>()) rows.emplace_back(entry.key, row);
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const auto& row = *it->second;
    // The kind must be known before the record exists, because it selects the class.
    auto honor = HonorData::getHonorData(Reply::textToInt(Common::cellText(row, "sys_type")));
    // The row is filed under its id whatever its first column is called.
    honor->setId(Reply::textToInt(it->first));
    honor->parse(Common::toJson(row));
    list_.push_back(std::move(honor));
  }
  // Stable, so within a page the reversed table order remains: rows A, B, C of one page end up as
  // C, B, A.
  std::stable_sort(list_.begin(), list_.end(), [](const HonorDataPtr& a, const HonorDataPtr& b) {
    return a->page() < b->page();
  });
}

HonorDataPtr HonorsData::getHonor(std::int32_t id) const {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if ((*it)->id() == id) return *it;
  return nullptr;
}

bool HonorsData::getActivation(const HonorData& value) const {
  auto id = std::to_string(value.id());
  // Both cells must be met; abilities are not looked at when the achievements already fail.
  return achievementsMet(Common::getConfigValue(kTable, id, "need_achieve")) &&
         abilitiesMet(Common::getConfigValue(kTable, id, "need_ability"));
}

bool HonorsData::achievementsMet(const std::string& cell) const {
  return everyPair(cell, [this](std::int32_t id, std::int32_t count) {
    auto needed = getHonor(id);
    // "5:2" asks that achievement 5 has been completed twice; an id not in the list does not
    // block.
    return !needed || needed->count() >= count;
  });
}

bool HonorsData::abilitiesMet(const std::string& cell) const {
  auto girls = girls_.lock();
  // Abilities are measured on the girl with id 1 alone.
  auto girl = girls ? girls->getGirl(1) : nullptr;
  return everyPair(cell, [&girl](std::int32_t type, std::int32_t level) {
    // Without her, any complete entry fails, but a cell with no such entry still passes.
    if (!girl) return false;
    auto ability = girl->ability()->getAbilityData(type);
    return !ability || ability->value() >= level;
  });
}

void HonorsData::update(std::int32_t type, const JobsData& data) {
  for (const auto& honor : list_)
    if (honor->type() == type) honor->update(data);
}

void HonorsData::execute() {
  // Order matters: a completion raises a count that later activation tests read. A requirement
  // nearer the end of the list counts in the same pass, one nearer the front only in the next.
  for (auto it = list_.rbegin(); it != list_.rend(); ++it) (*it)->execute(*this);
}

std::optional<HonorsData::List> HonorsData::getHonorsFinish() const {
  List done;
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if ((*it)->finished() && (*it)->state() == 0) done.push_back(*it);
  // No value, rather than an empty list, tells the caller that nothing waits to be claimed.
  if (done.empty()) return std::nullopt;
  return done;
}

void HonorsData::parse(const Json& data) {
  const Json* elements = Reply::find(data, "list");
  if (!elements || !elements->is_array()) return;
  for (auto it = elements->rbegin(); it != elements->rend(); ++it) {
    const Json* id = Reply::find(*it, "id");
    if (!id) continue;
    // Only listed achievements are updated; unknown ids add nothing.
    if (auto honor = getHonor(Reply::toInt(*id))) honor->parse(*it);
  }
  // Runs after the whole reply is in, since activation may depend on the counts of other elements.
  execute();
}

}  // namespace cc::vyx::velisse::data
