#pragma once

#include "cc/vyx/velisse/data/CurrencyData.h"

namespace cc::vyx::velisse::data {

// The five currencies. The records live as long as this one and are never replaced, so views
// and chips may hold on to them.
class CurrencysData : public ObjectBase {
 public:
  CurrencysData();
  std::string className() const override { return "cc.vyx.velisse.data::CurrencysData"; }

  const CurrencyDataPtr& cash() const { return slots_[0]; }
  const CurrencyDataPtr& gold() const { return slots_[1]; }
  const CurrencyDataPtr& crystal() const { return slots_[2]; }
  const CurrencyDataPtr& magic() const { return slots_[3]; }
  const CurrencyDataPtr& honor() const { return slots_[4]; }
  // The record of type 1 to 5; null for any other type.
  CurrencyDataPtr getCurrency(std::int32_t type) const;

  void addCurrency(const CurrencysData& value);
  // No floor at zero: a cost above the purse leaves a negative balance.
  void delCurrency(const CurrencysData& value);

  void initialize() override;
  void copy(ObjectBase& target) const override;
  void dispose() override;
  // Each element of the array `currency` into the record of its type, in array order;
  // currencies the array does not name keep their amounts.
  void parse(const Json& data) override;

 private:
  static constexpr std::size_t kCount = 5;
  CurrencyDataPtr slots_[kCount];
};

using CurrencysDataPtr = std::shared_ptr<CurrencysData>;

}  // namespace cc::vyx::velisse::data
