/*
 * Lays out the contest popup when build() runs: the background, then three NewsItem places fed
 * from the contest's ranking, then the headline from the row. Children are added back to front.
 */
#include "cc/vyx/velisse/item/news/AlertNews1Item.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/utils/AssetFile.h"

namespace cc::vyx::velisse::item {

namespace {

struct Spot {
  double x;
  double y;
};
// Indexed by rank: the first place stands in the middle and higher up, the second to its left, the
// third to its right.
constexpr Spot PLACES[] = {{254, 120}, {160, 250}, {348, 250}};

}  // namespace

AlertNews1Item::AlertNews1Item(vorn::data::ArrayListPtr row, data::ContestDataPtr contest)
    : AlertNewsItem(std::move(row)), contest_(std::move(contest)) {
  setWidth(550);
  setHeight(465);
}

void AlertNews1Item::build() {
  addChild(
      std::make_shared<Image>(utils::AssetFile(Common::getPath("ui/{lang}item/news_back_1.png"))));
  // The contest's own placing, so that the podium shows the places the show and the result gave.
  auto scores = contest_ ? contest_->ranking() : std::vector<data::ScoreDataPtr>{};
  for (std::size_t i = 0; i < std::size(PLACES); ++i) {
    platform::Value holder;
    // With only two scores, place 2 gets an empty value and falls back to the default portrait.
    if (i < scores.size()) holder = platform::Value(scores[i]);
    auto place = std::make_shared<NewsItem>(static_cast<int>(i), holder);
    place->setX(PLACES[i].x);
    place->setY(PLACES[i].y);
    addChild(place);
    places_.push_back(place);
  }
  title_ = headlineText(cell("title1"), 5, true, false);
  title_->setX(160);
  title_->setY(60);
  addChild(title_);
}

}  // namespace cc::vyx::velisse::item
