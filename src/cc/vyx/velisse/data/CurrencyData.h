#pragma once

#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

// One currency amount; subtraction may take it below zero.
class CurrencyData : public ObjectBase {
 public:
  static constexpr std::int32_t CASH = 1;
  static constexpr std::int32_t GOLD = 2;
  static constexpr std::int32_t CRYSTAL = 3;
  static constexpr std::int32_t MAGIC = 4;
  static constexpr std::int32_t HONOR = 5;

  explicit CurrencyData(std::int32_t type = 0, std::int32_t value = 0)
      : type_(type), value_(value) {}
  std::string className() const override { return "cc.vyx.velisse.data::CurrencyData"; }

  std::int32_t type() const { return type_; }
  void setType(std::int32_t type) { type_ = type; }
  std::int32_t value() const { return value_; }
  void setValue(std::int32_t value) { value_ = value; }

  // The amount only; the type stays.
  void initialize() override;
  void copy(ObjectBase& target) const override;
  // `type` and `value` always, a missing key giving 0.
  void parse(const Json& data) override;

 private:
  std::int32_t type_;
  std::int32_t value_;
};

using CurrencyDataPtr = std::shared_ptr<CurrencyData>;

}  // namespace cc::vyx::velisse::data
