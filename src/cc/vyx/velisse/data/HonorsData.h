#pragma once

#include <optional>
#include <vector>

#include "cc/vyx/velisse/data/HonorData.h"
#include "cc/vyx/velisse/data/StoryData.h"

namespace cc::vyx::velisse::data {

class GirlsData;
class JobsData;

// The role's achievements, one per row of "sys_achievement" (which must be loaded before the
// role is built), in ascending page order, with the story pointer of the achievement stories.
class HonorsData : public ObjectBase {
 public:
  using List = std::vector<HonorDataPtr>;

  // Builds the list from the table. `girls` are the role's girls, whose first girl's abilities
  // the activation tests read; without them an ability requirement is never met.
  explicit HonorsData(std::weak_ptr<const GirlsData> girls = {});
  std::string className() const override { return "cc.vyx.velisse.data::HonorsData"; }

  const List& list() const { return list_; }
  const StoryDataPtr& story() const { return story_; }

  HonorDataPtr getHonor(std::int32_t id) const;
  // The achievement and ability requirements of the achievement's row.
  bool getActivation(const HonorData& value) const;
  // Counts a job result towards every achievement of kind `type`.
  void update(std::int32_t type, const JobsData& data);
  // Runs every achievement's state machine, from the last to the first.
  void execute();
  // The achievements to claim (finished, state 0), last first; nothing when there is none.
  std::optional<List> getHonorsFinish() const;
  // The elements of `data.list` into the achievements of their ids, then execute().
  void parse(const Json& data) override;

 private:
  bool achievementsMet(const std::string& cell) const;
  bool abilitiesMet(const std::string& cell) const;

  List list_;
  StoryDataPtr story_ = std::make_shared<StoryData>();
  std::weak_ptr<const GirlsData> girls_;
};

using HonorsDataPtr = std::shared_ptr<HonorsData>;

}  // namespace cc::vyx::velisse::data
