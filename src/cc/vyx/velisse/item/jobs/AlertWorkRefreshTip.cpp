/*
 * Builds the price tip in two stages: show creates it, stores the category and hands text, title
 * and close handler to AlertTip, and init lays out the title, the body and the chip grid from what
 * was stored. The category must be in place before init runs, since the price is read from it
 * there and nowhere else.
 */
#include "cc/vyx/velisse/item/jobs/AlertWorkRefreshTip.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/jobs/RefreshPrice.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TITLE_SIZE = 30;
constexpr double TEXT_SIZE = 26;
constexpr double TITLE_TOP = 30;
constexpr double BODY_WIDTH = 400;
constexpr double BODY_HEIGHT = 70;
constexpr double BODY_Y = 80;
constexpr double GRID_Y = 155;

}  // namespace

std::shared_ptr<AlertWorkRefreshTip> AlertWorkRefreshTip::show(
    const std::string& text, const platform::Value& data, const std::string& title, int state,
    const platform::Listener& closeHandler) {
  auto tip = std::make_shared<AlertWorkRefreshTip>(WIDTH, HEIGHT, state);
  tip->category_ = data.as<data::JobData>();
  AlertTip::prepare(*tip, text, title, closeHandler);
  return tip;
}

void AlertWorkRefreshTip::init() {
  AlertWinItem::init();
  title_ =
      AlertTip::addCentredLine(*this, w_, TITLE_SIZE, TITLE_TOP, AlertTip::textOf(data(), "title"));
  body_ = AlertTip::addCentredArea(*this, w_, BODY_WIDTH, BODY_HEIGHT, TEXT_SIZE, BODY_Y,
                                   AlertTip::textOf(data(), "text"));

  grid_ = std::make_shared<ChipGridItem>(w_);
  grid_->setY(GRID_Y);
  addChild(grid_);
  std::vector<ItemPtr> chips;
  // When there is no price, or no chips come of it, the grid is given an empty list and the tip
  // shows its title and text alone.
  if (auto price = RefreshPrice::of(category_.get()))
    if (auto made = Common::getNeed(price, 0, Common::CURRENCY_FLAG))
      for (auto& chip : *made) chips.push_back(chip);
  grid_->setChips(std::move(chips));
}

}  // namespace cc::vyx::velisse::item
