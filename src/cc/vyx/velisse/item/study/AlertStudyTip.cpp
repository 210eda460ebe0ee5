/*
 * Builds the tip that asks before a paid retry and shows its price as chips. show() creates the
 * tip, takes the course id from the study passed in, and hands the texts to AlertTip::prepare().
 * init() lays out title, text and chip grid, pricing the id held at that moment, so the id has to
 * be set before init() runs. retryPrice() is static and reads the config on each call.
 */
#include "cc/vyx/velisse/item/study/AlertStudyTip.h"

#include <optional>
#include <string_view>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/StudysData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TITLE_SIZE = 30;
constexpr double TEXT_SIZE = 24;
constexpr double TITLE_TOP = 20;
constexpr double BODY_Y = 55;
constexpr std::int32_t CURRENCY_TYPES = 5;

// A field of whole decimal digits (an optional minus sign first), or nothing.
std::optional<std::int64_t> whole(std::string_view text) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  // An empty field and a lone "-" both stop here, having no digit after the sign. Nine digits at
  // most keep the value under 999999999, so the casts to 32 bits in retryPrice() lose nothing.
  if (i == text.size() || text.size() - i > 9) return std::nullopt;
  std::int64_t value = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
    value = value * 10 + (text[k] - '0');
  }
  return i ? -value : value;
}

}  // namespace

std::shared_ptr<AlertStudyTip> AlertStudyTip::show(const std::string& text,
                                                   const platform::Value& data,
                                                   const std::string& title, int state,
                                                   const platform::Listener& closeHandler) {
  auto tip = std::make_shared<AlertStudyTip>(WIDTH, HEIGHT, state);
  // Data that holds no StudysData leaves the id at 0, and init() then asks for the price of course
  // 0.
  if (auto study = data.as<data::StudysData>()) tip->courseId_ = study->id();
  AlertTip::prepare(*tip, text, title, closeHandler);
  return tip;
}

data::NeedDataPtr AlertStudyTip::retryPrice(std::int32_t courseId) {
  auto fields = data::Reply::split(
      Common::getConfigValue("sys_study", std::to_string(courseId), "change_result"), ':');
  auto price = std::make_shared<data::NeedData>();
  bool any = false;
  bool taken[CURRENCY_TYPES + 1] = {};
  // Steps by pairs; an odd last field has no partner and is ignored.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    auto type = whole(fields[i]);
    auto amount = whole(fields[i + 1]);
    if (!type || !amount || *type < 1 || *type > CURRENCY_TYPES) continue;
    auto kind = static_cast<std::size_t>(*type);
    if (taken[kind]) continue;
    // Marked before the amount is checked, so a first pair of 0 still uses up its type: "2:0:2:30"
    // gives no price.
    taken[kind] = true;
    if (*amount <= 0) continue;
    price->currencys()
        ->getCurrency(static_cast<std::int32_t>(kind))
        ->setValue(static_cast<std::int32_t>(*amount));
    any = true;
  }
  return any ? price : nullptr;
}

void AlertStudyTip::init() {
  AlertWinItem::init();
  title_ =
      AlertTip::addCentredLine(*this, w_, TITLE_SIZE, TITLE_TOP, AlertTip::textOf(data(), "title"));
  body_ = AlertTip::addCentredArea(*this, w_, TEXT_WIDTH, TEXT_HEIGHT, TEXT_SIZE, BODY_Y,
                                   AlertTip::textOf(data(), "text"));

  chips_ = std::make_shared<ChipGridItem>(CHIPS_WIDTH);
  chips_->setX(CHIPS_X);
  chips_->setY(CHIPS_Y);
  addChild(chips_);
  std::vector<ItemPtr> chips;
  // Without a price list the vector stays empty and the grid gets no chips.
  if (auto shown = Common::getNeed(retryPrice(courseId_), 0, Common::CURRENCY_FLAG))
    chips.assign(shown->begin(), shown->end());
  chips_->setChips(std::move(chips));
}

}  // namespace cc::vyx::velisse::item
