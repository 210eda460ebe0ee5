/*
 * Asks for the job ranking when it opens and spreads the reply over three slider pages, one per
 * category. init() lays out the pictures, slider and buttons and then sends the request; the reply
 * reaches readDatas(), which stores it in last_ and refreshes lines, headings and buttons from
 * there. A page turn sets page_ and reruns showPage() and, once a ranking is in, setButtons(),
 * both of which go by page_. previous() hands last_ on to the podium popup, while the answer to a
 * claim goes to AwordsAction and leaves last_ unchanged.
 */
#include "cc/vyx/velisse/item/ranks/AlertWorkTopItem.h"

#include <algorithm>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/AwordsAction.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/ranks/TopLayout.h"

namespace cc::vyx::velisse::item {

namespace {

using data::Json;
using data::Reply;

constexpr double HEADER_Y = 30;
constexpr double HEADINGS_Y = 110;
constexpr double PERIOD_Y = 535;
constexpr double DOTS_Y = 590;
constexpr double PERIOD_SIZE = 24;

// WorkTopItem::COLUMNS counts from the left edge of a slider page; adding SLIDER_X, (550 - 440) /
// 2 = 55, turns that into a position in the popup.
double columnCentre(int column) {
  return AlertWorkTopItem::SLIDER_X + WorkTopItem::COLUMNS[static_cast<std::size_t>(column)];
}

// A list with at least one entry, or null.
const Json* rowsOf(const Json* entry) {
  // An empty list is treated like a missing one, so the page gets no lines and, for "pre_list",
  // the podium button stays hidden.
  const Json* rows = entry ? Reply::find(*entry, "rank_list") : nullptr;
  return rows && rows->is_array() && !rows->empty() ? rows : nullptr;
}

Json rowAt(const Json& rows, std::size_t i) {
  return i < rows.size() && rows[i].is_object() ? rows[i] : Json();
}

}  // namespace

const AlertWorkTopItem::Look& AlertWorkTopItem::look(int page) {
  // The entries must stand in the same order as CATEGORIES, as both are indexed by page. The table
  // is static, so the returned reference stays valid.
  static const std::array<Look, PAGES> looks = {{
      {"ui/{lang}item/ad_top.png", "ui/{lang}item/ad_t.png", "ui/{lang}item/popularity_t.png",
       "TOP_WORD_2", "TOP_TIME_2"},
      {"ui/{lang}item/song_top.png", "ui/{lang}item/song_t.png", "ui/{lang}item/sales_t.png",
       "TOP_WORD_3", "TOP_TIME_3"},
      {"ui/{lang}item/movie_top.png", "ui/{lang}item/movie_t.png", "ui/{lang}item/boxoffice_t.png",
       "TOP_WORD_5", "TOP_TIME_5"},
  }};
  // An out-of-range page falls back to the nearest one: -1 gives the first look, 7 the third.
  return looks[static_cast<std::size_t>(std::clamp(page, 0, PAGES - 1))];
}

AlertWorkTopItem::AlertWorkTopItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

std::int32_t AlertWorkTopItem::categoryOf(int page) {
  return page >= 0 && page < PAGES ? CATEGORIES[static_cast<std::size_t>(page)] : 0;
}

int AlertWorkTopItem::pageOf(std::int32_t category) {
  for (int page = 0; page < PAGES; ++page)
    if (CATEGORIES[static_cast<std::size_t>(page)] == category) return page;
  return -1;
}

const Json* AlertWorkTopItem::entryOf(const Json* list, std::int32_t category) {
  if (!list || !list->is_array()) return nullptr;
  for (const auto& entry : *list) {
    const Json* type = Reply::find(entry, "type");
    // An entry with a null "type" is skipped before any conversion, so it matches no category. The
    // result points into `list`, and the caller must keep that document alive while using it.
    if (type && !type->is_null() && Reply::toInt(*type) == category) return &entry;
  }
  return nullptr;
}

const std::vector<WorkTopItemPtr>& AlertWorkTopItem::lines(int page) const {
  // The shared empty list allows a reference to be returned for a page out of range as well.
  static const std::vector<WorkTopItemPtr> none;
  return page >= 0 && page < PAGES ? lines_[static_cast<std::size_t>(page)] : none;
}

void AlertWorkTopItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  addChild(PictureUtil::image("ui/item/item_back_18.png"));

  // The header and the job and figure headings start without a picture, because theirs depend on
  // the page; showPage() fills them in.
  header_ = TopLayout::centredPicture(*this, "", WIDTH / 2.0, HEADER_Y);
  placeHeading_ = TopLayout::centredPicture(*this, PLACE_HEADING, columnCentre(0), HEADINGS_Y);
  nameHeading_ = TopLayout::centredPicture(*this, NAME_HEADING, columnCentre(1), HEADINGS_Y);
  jobHeading_ = TopLayout::centredPicture(*this, "", columnCentre(2), HEADINGS_Y);
  figureHeading_ = TopLayout::centredPicture(*this, "", columnCentre(3), HEADINGS_Y);

  paged_ = PagedSlider(*this, WIDTH, {0, 0, PAGE, PAGE_HEIGHT}, SLIDER_X, SLIDER_Y, DOTS_Y);
  paged_.setCount(PAGES);
  paged_.slider()->addEventListener("complete",
                                    guardedListener([this](platform::Event&) { turned(); }));
  period_ = TopLayout::centredText(*this, PERIOD_SIZE, PERIOD_Y);

  claim_ = TopLayout::button(*this, "ui/{lang}button/reward_t.png", CLAIM_X, BUTTONS_Y,
                             guardedListener([this](platform::Event&) { claim(); }));
  // Hidden until setButtons() finds a reward still to be taken. The button below is not hidden
  // here, so previous() has to check ranked_ itself.
  claim_->setVisible(false);
  previous_ = TopLayout::button(*this, "ui/{lang}button/top_t.png", PREVIOUS_BESIDE_X, BUTTONS_Y,
                                guardedListener([this](platform::Event&) { previous(); }));
  close_ = TopLayout::closeButton(*this, WIDTH);

  // Sent last, so that whatever readDatas() touches exists by the time a reply arrives.
  Command::send(Command::JOB_RANK_KEY);
}

void AlertWorkTopItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd == Command::JOB_RANK_KEY) {
    // Stored first: showRanking() and setButtons() both read the reply from last_.
    last_ = data;
    ranked_ = true;
    showRanking();
    showPage();
    setButtons();
  } else if (cmd == Command::REWARD_JOB_RANK_KEY) {
    // The popup keeps its buttons: the server decides whether a claim pays.
    std::make_shared<action::AwordsAction>()->readDatas(cmd, data);
  }
}

void AlertWorkTopItem::turned() {
  page_ = slider()->index();
  showPage();
  if (ranked_) setButtons();
}

void AlertWorkTopItem::showRanking() {
  const auto& pages = slider();
  if (!pages) return;
  // The slider and lines_ are emptied together, so another reply replaces the lines instead of
  // adding to them.
  pages->removeChildren();
  for (auto& page : lines_) page.clear();
  auto reply = last_.toJson();
  const Json* list = Reply::find(reply, "list");
  for (int page = 0; page < PAGES; ++page) {
    auto category = categoryOf(page);
    const Json* rows = rowsOf(entryOf(list, category));
    if (!rows) continue;
    auto& shown = lines_[static_cast<std::size_t>(page)];
    // The line of place n takes row n - 1. A missing row still gets a numbered line with null
    // data, so a category with rows shows all five places.
    for (int n = 1; n <= TOP_LINES; ++n)
      shown.push_back(std::make_shared<WorkTopItem>(category, n, rowAt(*rows, n - 1)));
    // The row after the top five, index 5, is the player's own; its place comes from "rank", or is
    // 0 when that is not found.
    Json own = rowAt(*rows, TOP_LINES);
    const Json* rank = Reply::find(own, "rank");
    shown.push_back(std::make_shared<WorkTopItem>(category, rank ? Reply::toInt(*rank) : 0, own));
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // On page 1 the player's own line, i = 5, lands at x 440, y 310.
      shown[i]->setX(static_cast<double>(page) * PAGE);
      shown[i]->setY(static_cast<double>(i) * LINE_STEP);
      pages->addChild(shown[i]);
    }
  }
  paged_.setCount(PAGES);
}

void AlertWorkTopItem::showPage() {
  if (!header_) return;
  const auto& shown = look(page_);
  TopLayout::show(header_, shown.header);
  TopLayout::show(jobHeading_, shown.job);
  TopLayout::show(figureHeading_, shown.figure);
  TopLayout::setCentred(period_,
                        Common::getConfigValue("ui", shown.word, "value") + ":" +
                            Common::getConfigValue("ui", shown.time, "value"),
                        WIDTH / 2.0);
}

void AlertWorkTopItem::setButtons() {
  if (!claim_) return;
  auto reply = last_.toJson();
  const Json* entry = entryOf(Reply::find(reply, "list"), category());
  bool claimable = false;
  if (const Json* reward = entry ? Reply::find(*entry, "reward") : nullptr;
      reward && reward->is_object()) {
    const Json* taken = Reply::find(*reward, "is_reward");
    // Only an "is_reward" that is present and false makes the reward claimable; a missing or null
    // one does not count as untaken.
    claimable = taken && !taken->is_null() && !Reply::truthy(*taken);
  }
  // The podium button needs the category's entry in "list" as well as rows for it in "pre_list".
  bool last = entry && rowsOf(entryOf(Reply::find(reply, "pre_list"), category()));
  claim_->setVisible(claimable);
  previous_->setVisible(last);
  // Beside the claim, which stands at x 105, the button goes to 285; alone it moves to 195.
  previous_->setX(claimable ? PREVIOUS_BESIDE_X : PREVIOUS_ALONE_X);
}

void AlertWorkTopItem::claim() {
  Command::send(Command::REWARD_JOB_RANK_KEY, {{"type", platform::Value(category())}});
}

void AlertWorkTopItem::previous() {
  if (!ranked_) return;
  // This popup is gone once the flow returns; the hand-over uses copies.
  auto handed = last_;
  auto category = this->category();
  // The flow comes first, as it brings up the popup that receives the hand-over. The category
  // travels in the command argument, which AlertWorkPreTopItem::readDatas() stores as its
  // category. No member may be used from here on.
  Navigator::flow(Navigator::GAME_WORK_PRETOP);
  Navigator::readDatas(category, handed);
}

}  // namespace cc::vyx::velisse::item
