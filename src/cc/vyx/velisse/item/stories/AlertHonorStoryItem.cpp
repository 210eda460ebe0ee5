/*
 * Plays the role's honors story; without a role there is none, so the base goes straight to
 * endRule().
 */
#include "cc/vyx/velisse/item/stories/AlertHonorStoryItem.h"

#include "cc/vyx/velisse/data/UserData.h"

namespace cc::vyx::velisse::item {

data::StoryDataPtr AlertHonorStoryItem::story() const {
  const auto& role = data::UserData::getInstance()->role();
  return role ? role->honors()->story() : nullptr;
}

}  // namespace cc::vyx::velisse::item
