/*
 * Shows a streak count and the bonus it earns on a tilted badge. The bonus is looked up by
 * position in a configured list, and setValue writes both texts together, so they belong to the
 * same streak.
 */
#include "cc/vyx/velisse/item/kit/HitItem.h"

#include <cctype>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

TextPtr badgeText(double size, double x, double y) {
  auto text = std::make_shared<Text>();
  text->setType(Text::TEXT_LABEL_CENTER);
  text->setBold(true);
  text->setSize(size);
  text->setColor(0x000000);
  text->setBColor(0xFFFFFF);
  text->setRotation(15);
  text->setX(x);
  text->setY(y);
  text->setCacheAsBitmap(true);
  text->setText("0");
  return text;
}

// A whole number of decimal digits with an optional sign, or nothing.
std::optional<long long> wholeNumber(std::string_view text) {
  std::size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // Rejects an empty text or a lone sign; the limit of 12 digits keeps the sum below well within a
  // long long.
  if (i == text.size() || text.size() - i > 12) return std::nullopt;
  long long v = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
    v = v * 10 + (text[k] - '0');
  }
  return text[0] == '-' ? -v : v;
}

}  // namespace

HitItem::HitItem() {
  setSize(250, 178);
}

void HitItem::init() {
  Item::init();
  addChild(PictureUtil::image("ui/item/hit_back.png"));
  addChild(PictureUtil::image("ui/{lang}item/cv.png", false, 120, 50));
  count_ = badgeText(48, 55, 20);
  addChild(count_);
  rate_ = badgeText(30, 65, 70);
  addChild(rate_);
}

// Walks the list entry by entry, counting from 1. With "500:1250", streak 1 gives 5, streak 2
// gives 12 as the division drops the rest, and streak 3 gives 0 because the list has ended.
std::int32_t HitItem::bonus(std::int32_t streak) {
  if (streak <= 0) return 0;
  std::string rates = Common::getConfigValue("sys_role", "1", "win_reward_rate");
  std::size_t from = 0;
  for (std::int32_t n = 1;; ++n) {
    std::size_t at = rates.find(':', from);
    if (n == streak) {
      // For the last entry no ':' is found; at - from then reaches past the end, and substr stops
      // at the end of the text.
      auto entry = wholeNumber(std::string_view(rates).substr(from, at - from));
      return entry ? static_cast<std::int32_t>(*entry / 100) : 0;
    }
    if (at == std::string::npos) return 0;
    from = at + 1;
  }
}

void HitItem::setValue(std::int32_t streak) {
  if (!count_) return;
  count_->setText(std::to_string(streak));
  rate_->setText(std::to_string(bonus(streak)) + "%奖励");
}

}  // namespace cc::vyx::velisse::item
