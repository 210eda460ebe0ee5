#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/ContestData.h"
#include "cc/vyx/velisse/item/news/AlertNewsItem.h"
#include "cc/vyx/velisse/item/news/NewsItem.h"

namespace cc::vyx::velisse::item {

// The contest news: the podium of the three highest scores among the rivals and the player, the
// highest on the raised middle place, under one headline shown as written.
class AlertNews1Item : public AlertNewsItem {
 public:
  AlertNews1Item(vorn::data::ArrayListPtr row, data::ContestDataPtr contest);

  std::string className() const override { return "cc.vyx.velisse.item::AlertNews1Item"; }

  const data::ContestDataPtr& contest() const { return contest_; }
  // First, second and third place.
  const std::vector<NewsItemPtr>& places() const { return places_; }
  const TextPtr& title() const { return title_; }

 protected:
  void build() override;

 private:
  data::ContestDataPtr contest_;
  std::vector<NewsItemPtr> places_;
  TextPtr title_;
};

}  // namespace cc::vyx::velisse::item
