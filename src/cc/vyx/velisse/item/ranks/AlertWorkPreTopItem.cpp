/*
 * Builds a three-page popup out of one ranking reply: a podium page, then up to five score cards,
 * three to a page. readDatas() keeps the first category and reply it is handed, and init() makes
 * the frame, slider and close button. These two may run in either order: each tries build(), and
 * it goes through once both the data and the slider are there. build() takes the category's
 * "rank_list" out of "pre_list" and passes it to buildPodium() and buildCards(). The static text
 * helpers turn one row into a card's strings, with the configuration tables supplying the names
 * and icons.
 */
#include "cc/vyx/velisse/item/ranks/AlertWorkPreTopItem.h"

#include <algorithm>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkTopItem.h"
#include "cc/vyx/velisse/item/ranks/TopLayout.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

namespace {

using data::Json;
using data::Reply;

constexpr const char* FRAME = "ui/item/item_back.png";
const platform::Rectangle FRAME_CENTRE(40, 40, 469, 587);
constexpr const char* PODIUM = "ui/{lang}item/news_back_1.png";
constexpr double DOTS_Y = 568;
constexpr double TITLE_Y = 30;
constexpr double TITLE_SIZE = 32;
constexpr std::uint32_t TITLE_COLOR = 0xFFD500;

struct Spot {
  double x;
  double y;
};
// First place in the middle above, second below on the left, third below on the right.
constexpr Spot PLACES[] = {{195, 90}, {60, 310}, {330, 310}};

std::int32_t intOf(const Json& row, const char* key) {
  const auto* value = Reply::find(row, key);
  return value ? Reply::toInt(*value) : 0;
}

std::string textOf(const Json& row, const char* key) {
  const auto* value = Reply::find(row, key);
  return value ? Reply::toText(*value) : "";
}

double realOf(const Json& row, const char* key) {
  const auto* value = Reply::find(row, key);
  return value ? Reply::toReal(*value) : 0;
}

// A row without "player_id" counts as computer-run too, since intOf() gives 0 for a missing key.
bool computerRun(const Json& row) {
  return intOf(row, "player_id") == 0;
}

// A row of the list, or null past its end or for anything but an object.
Json rowAt(const Json& rows, std::size_t i) {
  return rows.is_array() && i < rows.size() && rows[i].is_object() ? rows[i] : Json();
}

}  // namespace

AlertWorkPreTopItem::AlertWorkPreTopItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

std::string AlertWorkPreTopItem::talentName(std::int32_t category) {
  switch (category) {
    case 2:
      return "模特才艺";
    case 3:
      return "歌手才艺";
    case 5:
      return "演员才艺";
    default:
      return "";
  }
}

std::string AlertWorkPreTopItem::titleRow(std::int32_t category) {
  switch (category) {
    case 2:
      return "PRETOP_TIP1";
    case 3:
      return "PRETOP_TIP2";
    case 5:
      return "PRETOP_TIP3";
    default:
      return "";
  }
}

std::string AlertWorkPreTopItem::iconOf(const Json& row) {
  // A computer-run row is looked up by its own "gf_id"; player rows share the one PLAYER_PERSON
  // entry, whatever their "gf_id".
  auto person = computerRun(row) ? std::to_string(intOf(row, "gf_id")) : PLAYER_PERSON;
  return Common::getConfigValue("sys_npc", person, "icon");
}

std::string AlertWorkPreTopItem::nameOf(const Json& row) {
  if (computerRun(row))
    return Common::getConfigValue("sys_npc", std::to_string(intOf(row, "gf_id")), "name");
  return textOf(row, "gf_name");
}

// A row with score 120 gives the job's name followed by ":120分"; without a "score" the number is
// simply left out.
std::string AlertWorkPreTopItem::jobScoreOf(const Json& row) {
  return Common::getConfigValue("sys_job", std::to_string(intOf(row, "job_id")), "name") + ":" +
         textOf(row, "score") + "分";
}

std::string AlertWorkPreTopItem::talentScoreOf(const Json& row, std::int32_t category) {
  return talentName(category) + ":" + textOf(row, "ability_score") + "分";
}

std::string AlertWorkPreTopItem::totalOf(const Json& row) {
  // The sum is made on numbers, not on the texts of the card: 120 and 35.5 add up to 155.5, and a
  // missing score counts as 0.
  return "总分：" + platform::numberToText(realOf(row, "score") + realOf(row, "ability_score"));
}

void AlertWorkPreTopItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  frame_ = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(FRAME)), FRAME_CENTRE);
  frame_->setWidth(WIDTH);
  frame_->setHeight(HEIGHT);
  addChild(frame_);
  paged_ = PagedSlider(*this, WIDTH, {0, 0, PAGE, PAGE_HEIGHT}, SLIDER_X, SLIDER_Y, DOTS_Y);
  paged_.setCount(PAGES);
  close_ = TopLayout::closeButton(*this, WIDTH);
  // A hand-over that came before this point found no slider and built nothing, so the pages are
  // built here instead.
  if (filled_) build();
}

void AlertWorkPreTopItem::readDatas(int cmd, const platform::Value& data) {
  // A second call is dropped even if it names another category, so category_ and reply_ keep
  // belonging together.
  if (filled_) return;
  filled_ = true;
  category_ = cmd;
  reply_ = data;
  build();
}

void AlertWorkPreTopItem::build() {
  // Pages go onto the slider only once it is on the stage; a hand-over before waits for it.
  const auto& pages = slider();
  if (built_ || !pages) return;
  built_ = true;
  // `entry` and `found` point into this local, so it has to live until `rows` has been copied from
  // it.
  auto reply = reply_.toJson();
  const Json* entry = AlertWorkTopItem::entryOf(Reply::find(reply, "pre_list"), category_);
  const Json* found = entry ? Reply::find(*entry, "rank_list") : nullptr;
  // A missing or malformed list becomes an empty array: the podium page is still built, with empty
  // places, and no card is.
  Json rows = found && found->is_array() ? *found : Json::array();
  buildPodium(rows);
  buildCards(rows);
}

void AlertWorkPreTopItem::buildPodium(const Json& rows) {
  const auto& pages = slider();
  podium_ = std::make_shared<Image>(utils::AssetFile(Common::getPath(PODIUM)));
  // The art may be of another size: it is fitted into the page whole, centred.
  std::weak_ptr<Image> weak = podium_;
  // Runs on each "complete" and once directly, for art that has its size already. The picture
  // holds the listener, so a shared link back would keep the picture alive for good.
  auto fit = [weak] {
    auto p = weak.lock();
    // Art without a size yet is left alone, which also keeps the divisions below from dividing by
    // zero.
    if (!p || p->width() <= 0 || p->height() <= 0) return;
    // Dividing by the current scale gives the unscaled size, so a repeated fit does not build on
    // the one before. Art of 1100 by 535 gets the scale min(0.5, 1) = 0.5, is shown 550 by 267.5
    // and lands at x 0, y 133.
    double w = p->width() / p->scaleX();
    double h = p->height() / p->scaleY();
    double scale = std::min(PAGE / w, PAGE_HEIGHT / h);
    p->setScaleX(scale);
    p->setScaleY(scale);
    p->setX(static_cast<int>((PAGE - w * scale) / 2));
    p->setY(static_cast<int>((PAGE_HEIGHT - h * scale) / 2));
  };
  podium_->addEventListener("complete", platform::makeListener([fit](platform::Event&) { fit(); }));
  fit();
  pages->addChild(podium_);

  title_ = std::make_shared<Text>();
  title_->setType(Text::TEXT_LABEL_CENTER);
  title_->setSize(TITLE_SIZE);
  title_->setBold(true);
  title_->setColor(TITLE_COLOR);
  title_->setBColor(TopLayout::OUTLINE);
  title_->setY(TITLE_Y);
  auto row = titleRow(category_);
  pages->addChild(title_);
  TopLayout::setCentred(title_, row.empty() ? "" : Common::getConfigValue("ui", row, "value"),
                        PAGE / 2.0);

  for (std::size_t i = 0; i < std::size(PLACES); ++i) {
    // A place without a row still gets its figure, with an empty value, so places_ ends up with
    // one entry per spot.
    Json held = rowAt(rows, i);
    auto place = std::make_shared<NewsItem1>(
        static_cast<int>(i),
        held.is_object() ? platform::Value::fromJson(held) : platform::Value());
    place->setX(PLACES[i].x);
    place->setY(PLACES[i].y);
    pages->addChild(place);
    places_.push_back(place);
  }
}

void AlertWorkPreTopItem::buildCards(const Json& rows) {
  const auto& pages = slider();
  for (int i = 0; i < CARDS; ++i) {
    Json row = rowAt(rows, static_cast<std::size_t>(i));
    if (!row.is_object()) {
      // The null keeps the index equal to the place: with only the second row missing, the third
      // card stays at index 2.
      cards_.push_back(nullptr);
      continue;
    }
    auto card = std::make_shared<ScoreItem1>();
    // The texts go in before addChild(), so the setters merely store them and the card draws them
    // when it is initialised.
    card->setIcon(iconOf(row));
    card->setSname(nameOf(row));
    card->setValue1(jobScoreOf(row));
    card->setValue2(talentScoreOf(row, category_));
    card->setValue(totalOf(row));
    // Page 0 is the podium, so cards start on page 1. Index 1 lands on page 1 at x 575, y 195;
    // index 3 opens page 2 at x 1125, y 25.
    int page = 1 + i / CARDS_PER_PAGE;
    card->setX(page * PAGE + CARD_X);
    card->setY(CARD_Y + (i % CARDS_PER_PAGE) * CARD_STEP);
    pages->addChild(card);
    cards_.push_back(card);
  }
  // Only the rows there are: a trailing run of missing places is no card.
  while (!cards_.empty() && !cards_.back()) cards_.pop_back();
}

}  // namespace cc::vyx::velisse::item
