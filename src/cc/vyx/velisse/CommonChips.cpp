/*
 * Turns a cost or reward bundle into the row of icon chips that shows it. getNeed() and
 * getReward() both run the same builder, which walks currencies, action points, tiredness,
 * experience and goods in that fixed order and skips what has no positive amount. A Sign tells it
 * which side it is drawing: the prefix, which experience figure to read and which records the
 * chips carry. getReward() can then append one bag cell per prop.
 */
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/IconItem1.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "platform/io/Files.h"

namespace cc::vyx::velisse {

using item::IconItem;

namespace {

constexpr std::int32_t CURRENCY_TYPES = 5;
constexpr std::int32_t AP_TYPES = 3;

// The side a bundle is shown for.
struct Sign {
  const char* text;
  // Selects the gain figure for experience and lets every action point chip carry its record.
  bool reward;
};

constexpr Sign kNeedSign{"-", false};
constexpr Sign kRewardSign{"+", true};

// Builds one chip; `t` 1 picks the IconItem1 look. A refused icon path leaves the picture unset,
// but the chip still shows its value and holds its data.
std::shared_ptr<IconItem> chip(std::int32_t t, const std::string& icon, const std::string& value,
                               const platform::Value& data = {}) {
  std::shared_ptr<IconItem> out;
  if (t == 1)
    out = std::make_shared<item::IconItem1>();
  else
    out = std::make_shared<IconItem>();
  // A table cell that would lead the picture out of the assets folder shows none.
  if (platform::Files::isConfined(icon)) out->setIcon(icon);
  out->setValue(value);
  out->setData(data);
  return out;
}

// Every chip of the bundle, in the order the presentations expect.
Common::Chips chips(const data::CommonData& bundle, std::int32_t t, std::int32_t flags,
                    const Sign& sign) {
  Common::Chips out;
  // Prefixes the number with the side's sign: 30 reads "-30" as a cost and "+30" as a reward.
  auto amount = [&sign](std::int32_t value) { return sign.text + std::to_string(value); };
  if (flags & Common::CURRENCY_FLAG) {
    for (std::int32_t type = 1; type <= CURRENCY_TYPES; ++type) {
      auto currency = bundle.currencys()->getCurrency(type);
      if (currency && currency->value() > 0)
        out.push_back(chip(t, "ui/icon/c_" + std::to_string(type) + ".png",
                           amount(currency->value()), currency));
    }
  }
  if (flags & Common::AP_FLAG) {
    for (std::int32_t type = 1; type <= AP_TYPES; ++type) {
      auto pool = bundle.aps()->getAp(type);
      if (!pool || pool->value() <= 0) continue;
      // A cost only flies to the counter of normal action points.
      bool flies = sign.reward || type == data::ApData::NORMAL_AP;
      out.push_back(chip(t, "ui/icon/ap_" + std::to_string(type) + ".png", amount(pool->value()),
                         flies ? platform::Value(pool) : platform::Value()));
    }
  }
  if ((flags & Common::TIRED_FLAG) && bundle.tiredPoint() > 0)
    out.push_back(chip(t, "ui/icon/tp.png", amount(bundle.tiredPoint())));
  if (flags & Common::EXP_FLAG) {
    for (const auto& exp : bundle.exps()->list()) {
      if (!exp) continue;
      // A gain and a cost are separate figures of the same record, so an entry may show on one
      // side and be skipped on the other.
      std::int32_t value = sign.reward ? exp->addExp() : exp->exp();
      if (value <= 0) continue;
      // A cost in experience reads as the bare amount.
      out.push_back(chip(t, "ui/icon/14.png", sign.reward ? amount(value) : std::to_string(value)));
    }
  }
  if (flags & Common::GOODS_FLAG) {
    for (const auto& prop : bundle.props()->list()) {
      if (!prop) continue;
      // Each piece of equipment is an entry of its own.
      if (prop->type() == data::PropData::EQUIP) prop->setCount(1);
      // Tested after the equipment count is set, so equipment stored with count 0 still gets a
      // chip. That count is written into the bundle's own record and stays 1 afterwards.
      if (prop->count() <= 0) continue;
      std::string icon;
      // A type without a table, or a row without an "icon_id", leaves the path empty; the amount
      // is still shown.
      if (const char* table = data::PropData::tableOf(prop->type())) {
        std::string id = Common::getConfigValue(table, std::to_string(prop->id()), "icon_id");
        if (!id.empty()) icon = "ui/icon/" + id + ".png";
      }
      out.push_back(chip(t, icon, amount(prop->count())));
    }
  }
  return out;
}

}  // namespace

std::optional<Common::Chips> Common::getNeed(const data::NeedDataPtr& need, std::int32_t t,
                                             std::int32_t flags) {
  if (!need) return std::nullopt;
  return chips(*need, t, flags, kNeedSign);
}

std::optional<Common::Items> Common::getReward(const data::RewardDataPtr& reward, std::int32_t t,
                                               std::int32_t flags) {
  if (!reward) return std::nullopt;
  Items out;
  for (auto& c : chips(*reward, t, flags, kRewardSign)) out.push_back(std::move(c));
  // ALL_FLAGS is 63 and this bit is 64, so the default flags add no cells; a caller has to ask
  // with 63 | 64 = 127. Cells are made whatever the prop's count.
  if (flags & CELL_FLAG) {
    for (const auto& prop : reward->props()->list()) {
      if (!prop) continue;
      auto cell = std::make_shared<item::PropItem>();
      cell->setData(platform::Value(prop));
      out.push_back(std::move(cell));
    }
  }
  return out;
}

std::shared_ptr<IconItem> Common::getAbilityExpItem(const data::ExpDataPtr& exp) {
  if (!exp || exp->addExp() <= 0) return nullptr;
  // Types outside 1 to 7 have no path and are given an empty one.
  auto path = getAbilityPath(exp->type());
  return chip(0, path.value_or(""), "+" + std::to_string(exp->addExp()));
}

}  // namespace cc::vyx::velisse
