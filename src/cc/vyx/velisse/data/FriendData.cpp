/*
 * Adds the claimed flag to a named record; without `is_reward` it stays.
 */
#include "cc/vyx/velisse/data/FriendData.h"

namespace cc::vyx::velisse::data {

void FriendData::parse(const Json& data) {
  GameData::parse(data);
  Reply::read(data, "is_reward", rewarded_, Reply::Rule::Present);
}

}  // namespace cc::vyx::velisse::data
