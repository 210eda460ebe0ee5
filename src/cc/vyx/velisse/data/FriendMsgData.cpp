/*
 * Reads a message; `player_id` comes after the base parse and so overrides any id set there.
 */
#include "cc/vyx/velisse/data/FriendMsgData.h"

namespace cc::vyx::velisse::data {

void FriendMsgData::parse(const Json& data) {
  using R = Reply::Rule;
  GameData::parse(data);
  Reply::read(data, "player_id", id_, R::Present);
  Reply::read(data, "is_new", newed_, R::Present);
}

}  // namespace cc::vyx::velisse::data
