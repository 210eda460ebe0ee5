#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PagedSlider.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/news/NewsItem1.h"
#include "cc/vyx/velisse/item/ranks/ScoreItem1.h"

namespace cc::vyx::velisse::item {

// How one job category's previous period ended: a podium page with the first three places, then
// cards of places 1 to 3 and 4 and 5 with each one's job score, talent score and total. It is
// handed the category and the job leaderboard's last ranking right after it opens, and builds
// from that first hand-over only: a board reply that reaches it later changes nothing.
class AlertWorkPreTopItem : public AlertItem {
 public:
  static constexpr int WIDTH = 600;
  static constexpr int HEIGHT = 600;
  static constexpr int PAGE = 550;
  static constexpr int PAGE_HEIGHT = 535;
  static constexpr int PAGES = 3;
  static constexpr int CARDS = 5;
  static constexpr int CARDS_PER_PAGE = 3;
  static constexpr double SLIDER_X = (WIDTH - PAGE) / 2.0;
  static constexpr double SLIDER_Y = 20;
  static constexpr double CARD_X = (PAGE - ScoreItem1::WIDTH) / 2.0;
  static constexpr double CARD_Y = 25;
  static constexpr double CARD_STEP = 170;
  // Whose portrait a player's card shows.
  static constexpr const char* PLAYER_PERSON = "1004";

  AlertWorkPreTopItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkPreTopItem"; }

  // `cmd` is the job category and `data` the job leaderboard's ranking reply; only the first call
  // counts.
  void readDatas(int cmd, const platform::Value& data) override;

  // The talent that a category's cards name; "" for another category.
  static std::string talentName(std::int32_t category);
  // The "ui" row of a category's podium title; "" for another category.
  static std::string titleRow(std::int32_t category);
  // The texts of a row's card.
  static std::string iconOf(const data::Json& row);
  static std::string nameOf(const data::Json& row);
  static std::string jobScoreOf(const data::Json& row);
  static std::string talentScoreOf(const data::Json& row, std::int32_t category);
  static std::string totalOf(const data::Json& row);

  bool filled() const { return filled_; }
  std::int32_t category() const { return category_; }
  const platform::Value& reply() const { return reply_; }

  const std::shared_ptr<SlideItem>& slider() const { return paged_.slider(); }
  const std::shared_ptr<PagesBar>& dots() const { return paged_.dots(); }
  const ImagePtr& podium() const { return podium_; }
  const TextPtr& title() const { return title_; }
  // The three podium figures, first place first.
  const std::vector<NewsItem1Ptr>& places() const { return places_; }
  // The cards in place order, null where a place has no row.
  const std::vector<ScoreItem1Ptr>& cards() const { return cards_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  void build();
  void buildPodium(const data::Json& rows);
  void buildCards(const data::Json& rows);

  bool filled_ = false;
  bool built_ = false;
  std::int32_t category_ = 0;
  platform::Value reply_;
  PagedSlider paged_;
  std::shared_ptr<Scale9Grid> frame_;
  ImagePtr podium_;
  TextPtr title_;
  std::vector<NewsItem1Ptr> places_;
  std::vector<ScoreItem1Ptr> cards_;
  ButtonPtr close_;
};

using AlertWorkPreTopItemPtr = std::shared_ptr<AlertWorkPreTopItem>;

}  // namespace cc::vyx::velisse::item
