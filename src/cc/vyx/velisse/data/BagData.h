#pragma once

#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/data/GameData.h"
#include "cc/vyx/velisse/data/PropListData.h"

namespace cc::vyx::velisse::data {

// The player's purse and props, and the entry handed from the bag to the prop screens.
//
// An entry is known by its slot index and team. Props built from table rows or replies without
// a slot index have the empty slot index; those are known by kind and team instead, and
// equipment without a slot index is never merged, since every piece is its own entry.
class BagData : public GameData {
 public:
  static constexpr std::int32_t CASH_CURRENCY = 1;
  static constexpr std::int32_t GOLD_CURRENCY = 2;
  static constexpr std::int32_t CRYSTAL_CURRENCY = 3;
  static constexpr std::int32_t MAGIC_CURRENCY = 4;
  static constexpr std::int32_t HONOR_CURRENCY = 5;

  std::string className() const override { return "cc.vyx.velisse.data::BagData"; }

  const CurrencysDataPtr& currency() const { return currency_; }
  const PropListDataPtr& list() const { return list_; }
  const PropDataPtr& current() const { return current_; }
  void setCurrent(PropDataPtr current) { current_ = std::move(current); }
  std::int32_t type() const { return type_; }
  void setType(std::int32_t type) { type_ = type; }
  std::int32_t min() const { return min_; }
  std::int32_t max() const { return max_; }

  void addCurrency(const CurrencysData& value) { currency_->addCurrency(value); }
  void delCurrency(const CurrencysData& value) { currency_->delCurrency(value); }

  // Raises the count of the matching entry, or appends `value` itself.
  void addProp(PropDataPtr value);
  // Adds a copy of every entry (last to first), then sorts; the bag never shares an entry
  // with the list passed in.
  void addPropList(const PropListData& value);
  // Lowers the count of the matching entry by `value`'s count, removing it when that takes
  // all of it; nothing when no entry matches.
  void delProp(const PropData& value);
  void delPropList(const PropListData& value);
  void delPropIndex(const std::string& oid, std::int32_t type, std::int32_t count);
  void addPropIndex(const std::string& oid, std::int32_t type, std::int32_t count);
  PropDataPtr getPropIndex(const std::string& oid, std::int32_t type) const {
    return list_->getPropIndex(oid, type);
  }
  PropDataPtr getProp(std::int32_t id) const { return list_->getProp(id); }

  void dispose() override;
  // The role object of a login reply: base keys, `currency`, `goods` (appended, then sorted),
  // then the bag size.
  void parse(const Json& data) override;

 private:
  PropDataPtr find(const PropData& value) const;
  void changeCount(const PropDataPtr& entry, std::int64_t delta);

  CurrencysDataPtr currency_ = std::make_shared<CurrencysData>();
  PropListDataPtr list_ = std::make_shared<PropListData>();
  PropDataPtr current_;
  std::int32_t type_ = 1;
  std::int32_t min_ = 0;
  std::int32_t max_ = 0;
};

using BagDataPtr = std::shared_ptr<BagData>;

}  // namespace cc::vyx::velisse::data
