/*
 * Turns a table row into a bundle of costs or rewards, and a currency text into a set of amounts.
 * getNeedData and getRewardData share one fill, steered by a Side that names the columns and by
 * flags that choose which groups are read. The bundle comes into being with the first column that
 * contributes, so callers must expect null for a null row or one that yields nothing.
 */
#include <array>
#include <vector>

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse {

using data::Reply;
using vorn::data::ArrayList;

namespace {

// Keeps the low 32 bits, so an amount beyond the 32-bit range wraps around.
std::int32_t wrap(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// One entry of a list cell: its ":" fields as integers, missing ones 0.
struct Entry {
  std::vector<std::int32_t> fields;
  std::int32_t operator[](std::size_t i) const { return i < fields.size() ? fields[i] : 0; }
};

// A list cell counts only when it is there, not empty and not "0". Its entries come back last
// first, the order in which every list cell is applied.
std::vector<Entry> listCell(const ArrayList& row, std::string_view column) {
  std::string text = Common::cellText(row, column);
  std::vector<Entry> out;
  if (text.empty() || text == "0") return out;
  auto entries = Reply::split(text, ',');
  // Going backwards lets the first written entry win when an id is repeated: "2:10,2:5" is applied
  // as 5 and then 10, which leaves 10.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    Entry e;
    for (const auto& field : Reply::split(*it, ':')) e.fields.push_back(Reply::textToInt(field));
    out.push_back(std::move(e));
  }
  return out;
}

std::int32_t intCell(const ArrayList& row, std::string_view column) {
  return Reply::textToInt(Common::cellText(row, column));
}

// The columns of one side: need or reward.
struct Side {
  // The position is the currency id less one, so cash is 1 and honor is 5; reordering the names
  // would pay out the wrong currency.
  std::array<const char*, 5> currencies;
  const char* currencyList;
  const char* apList;
  const char* expList;
  const char* abilityList;  // null on the reward side
  const char* goodsList;
  bool reward;
};

const Side kNeed{{"need_cash", "need_gold", "need_crystal", "need_magic", "need_honor"},
                 "need_currency",
                 "need_ap",
                 "need_exp",
                 "need_ability",
                 "need_goods",
                 false};
const Side kReward{{"reward_cash", "reward_gold", "reward_crystal", "reward_magic", "reward_honor"},
                   "reward_currency",
                   "reward_ap",
                   "reward_exp",
                   nullptr,
                   "reward_goods",
                   true};

// Fills the bundle from the row's columns of `side`; `bundle()` creates the bundle the first
// time a column contributes, so a row without costs gives no bundle at all.
template <class Bundle>
void fill(const ArrayList& row, std::int32_t flags, const Side& side, Bundle bundle) {
  // The single columns are applied before the list column, so a list entry for the same currency
  // replaces the amount set here.
  if (flags & Common::CURRENCY_FLAG) {
    for (std::size_t i = 0; i < side.currencies.size(); ++i) {
      std::int32_t amount = intCell(row, side.currencies[i]);
      if (amount > 0)
        bundle()->currencys()->getCurrency(static_cast<std::int32_t>(i + 1))->setValue(amount);
    }
    auto entries = listCell(row, side.currencyList);
    // A filled list creates the bundle even when none of its ids turns out to be known; unknown
    // ids are skipped one by one.
    if (!entries.empty()) {
      auto& currencys = *bundle()->currencys();
      for (const auto& e : entries)
        if (auto c = currencys.getCurrency(e[0])) c->setValue(e[1]);
    }
  }
  if (flags & Common::AP_FLAG) {
    auto entries = listCell(row, side.apList);
    if (!entries.empty()) {
      auto& aps = *bundle()->aps();
      for (const auto& e : entries)
        if (auto pool = aps.getAp(e[0])) pool->setValue(e[1]);
    }
  }
  if (flags & Common::TIRED_FLAG) {
    // Both sides read the same column, and zero or a negative number contributes nothing.
    std::int32_t tired = intCell(row, "tired_point");
    if (tired > 0) bundle()->setTiredPoint(tired);
  }
  if (flags & Common::EXP_FLAG) {
    auto entries = listCell(row, side.expList);
    if (!entries.empty()) {
      auto& exps = *bundle()->exps();
      for (const auto& e : entries) {
        auto exp = std::make_shared<data::ExpData>(e[0]);
        // A reward is kept as experience to be added, a need as the experience itself.
        if (side.reward)
          exp->setAddExp(e[1]);
        else
          exp->setExp(e[1]);
        exps.addExp(std::move(exp));
      }
    }
  }
  // The null test has to come first, because listCell takes a string_view and one built from a
  // null pointer is undefined.
  if ((flags & Common::ABILITY_FLAG) && side.abilityList) {
    auto entries = listCell(row, side.abilityList);
    if (!entries.empty()) {
      auto& abilitys = *bundle()->abilitys();
      for (const auto& e : entries)
        if (auto a = abilitys.getAbilityData(e[0])) a->setValue(e[1]);
    }
  }
  if (flags & Common::GOODS_FLAG) {
    auto entries = listCell(row, side.goodsList);
    if (!entries.empty()) {
      auto& props = *bundle()->props();
      // Entries read as kind:id:count. A kind for which create gives nothing is dropped, and an
      // entry without a count gets 0.
      for (const auto& e : entries) {
        auto prop = data::PropData::create(e[0]);
        if (!prop) continue;
        prop->setId(e[1]);
        prop->setCount(e[2]);
        // Equipment handed out as a reward starts at level 1; on the need side the level stays as
        // create left it.
        if (auto equip = std::dynamic_pointer_cast<data::EquipData>(prop); equip && side.reward)
          equip->setLevel(1);
        props.addProp(std::move(prop));
      }
    }
  }
}

template <class T>
std::shared_ptr<T> build(const Common::Row& row, std::int32_t flags, const Side& side) {
  if (!row) return nullptr;
  std::shared_ptr<T> out;
  // The lambda returns a reference to the one local pointer, so each call within fill reaches the
  // same object.
  fill(*row, flags, side, [&out]() -> const std::shared_ptr<T>& {
    if (!out) out = std::make_shared<T>();
    return out;
  });
  return out;
}

}  // namespace

data::NeedDataPtr Common::getNeedData(const Row& data, std::int32_t flags) {
  return build<data::NeedData>(data, flags, kNeed);
}

data::RewardDataPtr Common::getRewardData(const Row& data, std::int32_t flags) {
  return build<data::RewardData>(data, flags, kReward);
}

data::CurrencysDataPtr Common::getCurrencys(std::string_view value, std::int32_t count) {
  // Unlike the row bundles this result is never null: a text without a known currency gives the
  // set untouched.
  auto out = std::make_shared<data::CurrencysData>();
  auto entries = Reply::split(value, ',');
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    auto fields = Reply::split(*it, ':');
    auto c = out->getCurrency(Reply::textToInt(fields[0]));
    if (!c) continue;
    std::int32_t amount = fields.size() > 1 ? Reply::textToInt(fields[1]) : 0;
    // An entry "1:5" with count 3 sets currency 1 to 15. The product is formed in 64 bits because
    // a signed 32-bit overflow would be undefined.
    c->setValue(wrap(std::int64_t{amount} * count));
  }
  return out;
}

std::optional<std::string> Common::getAbilityName(std::int32_t value) {
  static constexpr const char* kNames[] = {"歌艺", "演技", "魅力", "智慧", "自信", "名气", "亲密"};
  // The upper bound has to match the length of kNames, or the index would run past the array.
  if (value < 1 || value > 7) return std::nullopt;
  return kNames[value - 1];
}

}  // namespace cc::vyx::velisse
