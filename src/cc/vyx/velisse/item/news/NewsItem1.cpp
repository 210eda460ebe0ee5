/*
 * Chooses the portrait from a JSON ranking entry instead of a ScoreData; an entry that is not an
 * object gives the default person.
 */
#include "cc/vyx/velisse/item/news/NewsItem1.h"

#include "cc/vyx/velisse/data/Reply.h"

namespace cc::vyx::velisse::item {

std::int32_t NewsItem1::person() const {
  auto entry = data().toJson();
  if (!entry.is_object()) return DEFAULT_PERSON;
  std::int32_t player = 0;
  std::int32_t girl = 0;
  data::Reply::read(entry, "player_id", player, data::Reply::Rule::Present);
  data::Reply::read(entry, "gf_id", girl, data::Reply::Rule::Present);
  return player == 0 ? girl : DEFAULT_PERSON;
}

}  // namespace cc::vyx::velisse::item
