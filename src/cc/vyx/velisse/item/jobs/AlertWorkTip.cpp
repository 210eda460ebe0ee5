/*
 * Builds the dialog that asks before a paid retry of a lost step. show() keeps the job record and
 * hands the dialog to AlertTip::prepare() with its title, text and close handler; init() then lays
 * out what they hold. The limit and the price are read from the same "change_result" cell through
 * the helpers of AlertWorkingItem, so the dialog quotes the figures that the retry is booked with.
 */
#include "cc/vyx/velisse/item/jobs/AlertWorkTip.h"

#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TITLE_SIZE = 30;
constexpr double TEXT_SIZE = 26;
constexpr double TITLE_Y = 28;
constexpr double BODY_WIDTH = 350;
constexpr double BODY_HEIGHT = 75;
constexpr double BODY_Y = 76;
constexpr double COUNT_Y = 150;
constexpr double COUNT_SIZE = 22;
constexpr double GRID_Y = 180;
constexpr double GRID_WIDTH = 400;

// Leaves the text as it is when there is no match. Looking for "{n}" does not hit "{n1}", because
// the closing brace must follow the n.
void replaceFirst(std::string& text, std::string_view what, const std::string& with) {
  auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

std::shared_ptr<AlertWorkTip> AlertWorkTip::show(const std::string& text,
                                                 const platform::Value& data,
                                                 const std::string& title, int state,
                                                 const platform::Listener& closeHandler) {
  auto tip = std::make_shared<AlertWorkTip>(WIDTH, HEIGHT, state);
  // A value that holds no job record leaves job_ null, and init() then counts 0 retries used.
  tip->job_ = std::dynamic_pointer_cast<data::JobsData>(data.toObject());
  AlertTip::prepare(*tip, text, title, closeHandler);
  return tip;
}

std::string AlertWorkTip::countLine(std::int32_t used, std::int32_t limit) {
  std::string text = Common::getConfigValue("ui", "CHANG_FAIL", "value");
  replaceFirst(text, "{n}", std::to_string(used));
  replaceFirst(text, "{n1}", std::to_string(limit));
  return text;
}

void AlertWorkTip::init() {
  AlertWinItem::init();
  title_ = AlertTip::addCentredLine(*this, WIDTH, TITLE_SIZE, TITLE_Y,
                                    AlertTip::textOf(data(), "title"));
  body_ = AlertTip::addCentredArea(*this, WIDTH, BODY_WIDTH, BODY_HEIGHT, TEXT_SIZE, BODY_Y,
                                   AlertTip::textOf(data(), "text"));

  std::string changeResult =
      job_ ? Common::getConfigValue("sys_job", std::to_string(job_->id()), "change_result") : "";
  count_ = AlertTip::addCentredLine(
      *this, WIDTH, COUNT_SIZE, COUNT_Y,
      countLine(job_ ? job_->resetCount() : 0, AlertWorkingItem::retryLimit(changeResult)));

  std::vector<ItemPtr> chips;
  auto price = AlertWorkingItem::retryNeed(changeResult)->currencys();
  // The type number also picks the icon: 20 of type 3 becomes "c_3.png" with "-20". Currencies the
  // price does not name stay out of the grid.
  for (std::int32_t type = 1; type <= 5; ++type) {
    std::int32_t amount = price->getCurrency(type)->value();
    if (amount <= 0) continue;
    auto chip = std::make_shared<IconItem>();
    chip->setIcon("ui/icon/c_" + std::to_string(type) + ".png");
    chip->setValue("-" + std::to_string(amount));
    chips.push_back(chip);
  }
  grid_ = std::make_shared<ChipGridItem>(GRID_WIDTH);
  grid_->setX((WIDTH - GRID_WIDTH) / 2);
  grid_->setY(GRID_Y);
  addChild(grid_);
  grid_->setChips(std::move(chips));
}

}  // namespace cc::vyx::velisse::item
