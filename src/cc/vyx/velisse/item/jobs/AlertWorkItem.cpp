/*
 * Runs the job board: a tab selects a category, showCards rebuilds the card list for it, and a
 * countdown that runs out sends a refresh request. The reply reaches readDatas, which parses it
 * into the role's job record and hands over to present; that takes the price of a paid refresh and
 * queues the list's slide out, rebuild and slide in. run advances this queue and clears it at the
 * end, while a new reply or dispose cuts it short through endPresentation. The selection is an
 * index into the job list, which a refresh may change, so it is checked at each lookup.
 */
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"

#include <cmath>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/RefreshPrice.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "vorn/media/SoundManager.h"
#include "vorn/utils/DateTimer.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/GroupOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/TweenOper.h"

namespace cc::vyx::velisse::item {

namespace {

using action::ChipSteps;
using vorn::utils::opers::OperPtr;

constexpr const char* PANEL = "ui/item/item_back.png";
const platform::Rectangle PANEL_CENTRE{40, 40, 469, 587};
constexpr const char* HEADER = "ui/item/item_box_26.png";
const platform::Rectangle HEADER_CENTRE{10, 10, 482, 39};
constexpr double HEADER_X = 24;
constexpr double HEADER_Y = AlertWorkItem::TOP_MARGIN + 18;
constexpr double HEADER_WIDTH = AlertWorkItem::WIDTH - 2 * HEADER_X;
constexpr double HEADER_HEIGHT = 59;
constexpr double LINE_X = 20;
constexpr double LINE_WIDTH = AlertWorkItem::WIDTH - 2 * LINE_X;
constexpr double LINE_PICTURE_WIDTH = 600;
constexpr double BOTTOM_LINE_Y = AlertWorkItem::HEIGHT - 14;
constexpr double COUNTDOWN_WIDTH = 290;
constexpr double COUNTDOWN_Y = HEADER_Y;
constexpr double CLOSE_INSET = 70;
constexpr double CHIP_Y = 85;
constexpr double CHIP_END_Y = 55;

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

platform::TweenVars vars(std::vector<std::pair<std::string, double>> properties) {
  platform::TweenVars out;
  out.properties = std::move(properties);
  return out;
}

// The job ids of a category's list: the offered ids, or the special jobs' own ids.
std::vector<std::int32_t> jobIdsOf(const data::JobData& category) {
  std::vector<std::int32_t> out;
  if (const auto* ids = category.jobIds())
    for (const auto& id : *ids) out.push_back(data::Reply::textToInt(id));
  // A null job still yields an entry, with id 0, because showCards hands each card its position in
  // this list and a gap would shift the later ones.
  if (const auto* jobs = category.specialJobs())
    for (const auto& job : *jobs) out.push_back(job ? job->id() : 0);
  return out;
}

}  // namespace

AlertWorkItem::AlertWorkItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// Falls back to the default for a cell that is no number, is below 1 or does not stay positive as
// an integer: "0.5" gives DEFAULT_REFRESH_MS, "20000" gives 20000. The result is therefore
// positive as long as the default is, and countdownRanOut can restart the countdown with it.
std::int32_t AlertWorkItem::refreshPeriod() {
  double cell =
      data::Reply::textToNumber(Common::getConfigValue("sys_role", "1", "job_refresh_time"));
  if (std::isnan(cell) || cell < 1) return DEFAULT_REFRESH_MS;
  return data::Reply::wrapInt(cell) > 0 ? data::Reply::wrapInt(cell) : DEFAULT_REFRESH_MS;
}

ChipSteps::FlightTable AlertWorkItem::refreshFlights() {
  ChipSteps::FlightTable table;
  for (auto kind : {ChipSteps::Kind::CASH, ChipSteps::Kind::GOLD})
    table.flights[kind] = ChipSteps::counterFlight(kind, CHIP_Y, CHIP_Y, CHIP_END_Y);
  return table;
}

// The type may arrive as a number or as text, so 1 and "1" mean the same. A missing field, text
// that is no number or another kind of value counts as a free refresh.
std::int32_t AlertWorkItem::refreshTypeOf(const platform::Value& data) {
  auto reply = data.toJson();
  const auto* type = data::Reply::find(reply, "refresh_type");
  if (!type) return FREE_REFRESH;
  if (type->is_number()) return data::Reply::toInt(*type);
  if (type->is_string()) {
    double n = data::Reply::textToNumber(type->get<std::string>());
    return std::isnan(n) ? FREE_REFRESH : data::Reply::wrapInt(n);
  }
  return FREE_REFRESH;
}

void AlertWorkItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  addFrame();
  addTabs();
  // Has to come before showCards, which does nothing without a list.
  list_ = std::make_shared<SlipItem>(SlipItem::DIRECTION_VERTICAL,
                                     platform::Rectangle(0, 0, LIST_WIDTH, LIST_HEIGHT));
  list_->setX(LIST_X);
  list_->setY(LIST_Y);
  addChild(list_);
  addCountdown();
  close_ = std::make_shared<Button>(PictureUtil::image("ui/button/close_1.png"));
  close_->setX(WIDTH - CLOSE_INSET);
  close_->addEventListener(
      platform::MouseEvent::CLICK,
      platform::makeListener([](platform::Event&) { Navigator::flow(Navigator::CMD_BACK); }));
  addChild(close_);
  showCards();
}

void AlertWorkItem::addFrame() {
  auto panel = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(PANEL)), PANEL_CENTRE);
  panel->setY(TOP_MARGIN);
  panel->setWidth(WIDTH);
  panel->setHeight(HEIGHT - TOP_MARGIN);
  addChild(panel);
  auto header =
      std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(HEADER)), HEADER_CENTRE);
  header->setX(HEADER_X);
  header->setY(HEADER_Y);
  header->setWidth(HEADER_WIDTH);
  header->setHeight(HEADER_HEIGHT);
  addChild(header);
  for (double y : {HEADER_Y + HEADER_HEIGHT + 2, BOTTOM_LINE_Y}) {
    auto line = PictureUtil::image("ui/item/item_line.png", false, LINE_X, y);
    // The scale is the wanted width over the picture's own, so LINE_PICTURE_WIDTH must match the
    // picture. A popup 550 wide would give 510 / 600 = 0.85.
    line->setScaleX(LINE_WIDTH / LINE_PICTURE_WIDTH);
    addChild(line);
  }
}

void AlertWorkItem::addTabs() {
  const auto& list = role()->job()->list();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& category = list[i];
    // The contest, the special jobs and category 4 have no tab.
    if (!category || category->type() == 4 || category->type() >= data::JobData::CONTEST_TYPE)
      continue;
    // The tab keeps its category's index in the whole job list, while its row counts only the tabs
    // made so far. If index 1 has no tab, the category at index 2 stands in the second row and
    // still selects 2.
    auto tab = std::make_shared<WorkTypeItem>(static_cast<int>(i), category);
    tab->setX(TAB_X);
    tab->setY(TAB_Y + TAB_STEP * static_cast<double>(tabs_.size()));
    // The tab holds its own listener, so a strong pointer in the capture would make the tab keep
    // itself alive.
    std::weak_ptr<WorkTypeItem> weak = tab;
    tab->addEventListener(platform::MouseEvent::CLICK,
                          guardedListener([this, weak](platform::Event&) {
                            if (auto tapped = weak.lock()) select(tapped->index());
                          }));
    addChild(tab);
    tabs_.push_back(tab);
  }
}

void AlertWorkItem::addCountdown() {
  const auto& time = role()->job()->refreshCd();
  countdown_ = std::make_shared<TimeItem>();
  countdown_->setX((WIDTH - COUNTDOWN_WIDTH) / 2);
  countdown_->setY(COUNTDOWN_Y);
  // Shown only when there was time left at the opening, for the board's whole life.
  countdown_->setVisible(time->time() > 0);
  addChild(countdown_);
  countdown_->setTimer(time);
  // Added before the update below; otherwise a countdown that has already run out would report
  // with nothing listening.
  countdown_->addEventListener("time_complete",
                               guardedListener([this](platform::Event&) { countdownRanOut(); }));
  // Run out already: it reports at once, and the refresh is asked for now.
  countdown_->update();
}

void AlertWorkItem::countdownRanOut() {
  std::int32_t period = refreshPeriod();
  // Restarted before the check on the last request, so the countdown goes on even when no request
  // is sent or no reply comes.
  role()->job()->refreshCd()->setTime(period);
  countdown_->update();
  std::uint32_t now = vorn::utils::getTimer();
  // An expiry sooner than a period after the last request (a reply's countdown of 0 or less)
  // only restarts the countdown: one free refresh per period at most.
  if (lastFreeRefresh_ && now - *lastFreeRefresh_ < static_cast<std::uint32_t>(period)) return;
  // Set only when a request goes out, so skipped expiries do not push the next one back. With a
  // period of 20000 and a request at 100000, an expiry at 105000 sends nothing and one at 120000
  // sends again.
  lastFreeRefresh_ = now;
  Command::send(Command::REFRESH_JOB_KEY, {{"type", FREE_REFRESH}});
}

data::JobDataPtr AlertWorkItem::selectedCategory() const {
  const auto& list = role()->job()->list();
  // The sign is tested before the cast, since -1 as a size_t would be a huge index. An entry of
  // the list can itself be null, so callers have to expect null either way.
  if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(selected_)];
}

// The index is not checked here; one out of range just leaves the list empty. A tap during a slide
// takes effect at once, and the queued rebuild then shows the same tab, because it reads the
// selection when it runs.
void AlertWorkItem::select(int index) {
  selected_ = index;
  showCards();
}

void AlertWorkItem::showCards() {
  if (!list_) return;
  // Emptied before the category is looked up, so a missing one leaves an empty list and not the
  // cards of the last tab.
  list_->removeChildren();
  cards_.clear();
  auto category = selectedCategory();
  if (!category) return;
  // Each card starts below the one before: with a gap of 10, heights of 120 and 150 put the first
  // three cards at 0, 130 and 290.
  double y = 0;
  auto ids = jobIdsOf(*category);
  for (std::size_t p = 0; p < ids.size(); ++p) {
    auto card = std::make_shared<WorkItem>(static_cast<int>(p), ids[p], category);
    card->setX(CARD_X);
    card->setY(y);
    list_->addChild(card);
    // Built on arrival: its height is its rows'.
    y += card->height() + CARD_GAP;
    cards_.push_back(card);
  }
}

void AlertWorkItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd != Command::REFRESH_JOB_KEY) return;
  vorn::media::SoundManager::play(Common::getPath("media/lianhua.mp3", 5));
  std::int32_t refreshType = refreshTypeOf(data);
  // The record takes the new list before present runs, because the selection check, the price and
  // the rebuilt cards are all read from it.
  role()->job()->parse(data.toJson());
  present(refreshType);
}

void AlertWorkItem::present(std::int32_t refreshType) {
  // The popup keeps one queue, so a presentation still playing is ended before a new one takes its
  // place.
  endPresentation();
  // The new list may be shorter: past its end the first category is shown.
  const auto& list = role()->job()->list();
  if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list.size()) selected_ = 0;

  std::vector<OperPtr> lanes;
  if (refreshType > 0) {
    if (auto price = RefreshPrice::of(selectedCategory().get())) {
      // Taken at once, before anything is shown; the counters follow as the chips land.
      role()->bag()->delCurrency(*price->currencys());
      if (auto chips = Common::getNeed(price, 0, Common::CURRENCY_FLAG))
        flights_ = ChipSteps::fly(*chips, refreshFlights());
      if (flights_.group) lanes.push_back(flights_.group);
    }
  }
  using namespace vorn::utils::opers;
  // The cards are swapped while the list is fully faded out, so the change is not seen; until then
  // the old cards stay up although the record already holds the new jobs. The last tween names the
  // final place and alpha outright, which also brings back a list whose earlier slide was cut
  // short.
  lanes.push_back(std::make_shared<Queue>(std::vector<OperPtr>{
      std::make_shared<TweenOper>(list_, SLIDE_MS,
                                  vars({{"alpha", 0}, {"x", LIST_X + SLIDE_OFFSET}})),
      std::make_shared<FunctionOper>(guarded([this] { showCards(); })),
      std::make_shared<DelayOper>(SLIDE_PAUSE_MS),
      std::make_shared<TweenOper>(list_, SLIDE_MS, vars({{"alpha", 1}, {"x", LIST_X}}))}));
  auto queue =
      std::make_shared<Queue>(std::vector<OperPtr>{std::make_shared<GroupOper>(std::move(lanes))});
  setQueue(queue);
  queue->execute();
  pump(true);
}

void AlertWorkItem::run(int interval) {
  const auto& queue = this->queue();
  if (!queue) return;
  // Checked before running, so a finished queue is disposed of on the next call and not from
  // inside its own run.
  if (queue->step() == vorn::utils::opers::Oper::END) {
    queue->dispose();
    setQueue(nullptr);
    flights_ = {};
    pump(false);
    return;
  }
  queue->run(interval);
}

void AlertWorkItem::endPresentation() {
  // Chips still up leave, and the keys they had still to send go now, so the top bar counts to
  // what the bag holds.
  flights_.cut();
  flights_ = {};
  // Copied rather than referenced, so the queue outlives the reset of the member and can still be
  // disposed of.
  if (auto queue = this->queue()) {
    setQueue(nullptr);
    queue->dispose();
  }
  pump(false);
}

void AlertWorkItem::dispose() {
  if (disposeed()) return;
  // Keeps the popup alive to the end of this method, even if the teardown releases the last
  // outside reference, as the members are still used after it.
  auto hold = self();
  endPresentation();
  AlertItem::dispose();
  tabs_.clear();
  cards_.clear();
}

}  // namespace cc::vyx::velisse::item
