#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"

namespace cc::vyx::velisse::item {

// A job's story: the chain the role's job story pointer names, played over whatever is open and
// unknown to the navigator (its operation places and removes it). It writes the role file as
// each chain starts and sets "bgm2" after its opening. At the end of a streak story of a job
// whose rate was cut (type 8) it goes on, in the same box, with the job's lost story as type 9;
// every other end hides it, clears the type (the start id stays) and marks it finished, its box
// left on screen without taps until the operation removes both.
class AlertWorkStoryItem : public AlertStoryItem {
 public:
  static constexpr std::int32_t START = 1;
  static constexpr std::int32_t STREAK = 2;
  static constexpr std::int32_t STREAK_LAST = 3;
  static constexpr std::int32_t STREAK_CONTEST = 4;
  static constexpr std::int32_t STREAK_CUT = 8;
  static constexpr std::int32_t LOST = 9;
  static constexpr std::int32_t STAR = 10;

  AlertWorkStoryItem() = default;
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkStoryItem"; }

 protected:
  data::StoryDataPtr story() const override;
  std::string music() const override { return "bgm2"; }
  bool savesAtStart() const override { return true; }
  void endRule() override;

 private:
  // The lost story of the job under way, as type 9; true when a row of it is shown.
  bool playLostStory();
};

using AlertWorkStoryItemPtr = std::shared_ptr<AlertWorkStoryItem>;

}  // namespace cc::vyx::velisse::item
