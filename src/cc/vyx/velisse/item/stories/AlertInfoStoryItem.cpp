/*
 * Looks the role up afresh at each hook call. Without a role there is no story, so the chain ends
 * at once and, as the type then reads 0, the popup stays where it is.
 */
#include "cc/vyx/velisse/item/stories/AlertInfoStoryItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"

namespace cc::vyx::velisse::item {

data::StoryDataPtr AlertInfoStoryItem::story() const {
  const auto& role = data::UserData::getInstance()->role();
  return role ? role->girls()->story() : nullptr;
}

std::string AlertInfoStoryItem::modelFile(std::int32_t gid) const {
  const auto& role = data::UserData::getInstance()->role();
  auto girl = role ? role->girls()->getGirl(gid) : nullptr;
  auto piece = girl ? girl->getEquip(1) : nullptr;
  if (piece) {
    // A cell "x:foo" gives foo, which getCellPath() places under tex/.
    auto fields = data::Reply::split(
        Common::getConfigValue("sys_equip", std::to_string(piece->id()), "action"), ':');
    // A cell that names a file outside the models' folder shows nothing.
    if (fields.size() > 1 && !fields[1].empty())
      return Common::getCellPath("tex/", fields[1], ".dbs");
  }
  return AlertStoryItem::modelFile(gid);
}

void AlertInfoStoryItem::endRule() {
  // The type is cleared before the flow, so a second run of the rule does nothing.
  if (storyType() != 1) return;
  setStoryType(0);
  Navigator::flow(Navigator::GAME_INFO);
}

}  // namespace cc::vyx::velisse::item
