/*
 * Finds the story chain of the role's job and decides where a chain's end leads: on to the job's
 * lost story in the same box, or to a hidden and finished item.
 */
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"

namespace cc::vyx::velisse::item {

data::StoryDataPtr AlertWorkStoryItem::story() const {
  const auto& role = data::UserData::getInstance()->role();
  return role ? role->job()->story() : nullptr;
}

void AlertWorkStoryItem::endRule() {
  if (storyType() == STREAK_CUT && playLostStory()) return;
  // Every other type, known or not, ends here, so the operation polling it never waits.
  setVisible(false);
  setStoryType(0);
  setFinished();
}

bool AlertWorkStoryItem::playLostStory() {
  auto pointer = story();
  if (!pointer) return false;
  const auto& role = data::UserData::getInstance()->role();
  std::string lost =
      Common::getConfigValue("sys_job", std::to_string(role->job()->id()), "lost_plot");
  // The pointer already holds type 9 and this id when the checks below fail; endRule() then goes
  // on to its ordinary end.
  pointer->setType(LOST);
  pointer->setOid(lost);
  if (!named(lost) || !Common::getConfigObject(TABLE, lost)) return false;
  Common::saveData();
  return showRow(lost);
}

}  // namespace cc::vyx::velisse::item
