#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/news/NewsItem.h"

namespace cc::vyx::velisse::item {

// A podium place of the job ranking: `data` is a ranking entry {player_id, gf_id}. A girl run
// by the computer (player_id 0) shows her own portrait; a player's place, or a place without an
// entry, shows the default one.
class NewsItem1 : public NewsItem {
 public:
  NewsItem1(int index, const platform::Value& data) : NewsItem(index, data) {}

  std::string className() const override { return "cc.vyx.velisse.item::NewsItem1"; }

  std::int32_t person() const override;
};

using NewsItem1Ptr = std::shared_ptr<NewsItem1>;

}  // namespace cc::vyx::velisse::item
