#pragma once

#include <cstdint>
#include <memory>

#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

// One of the seven abilities: level (equipment included), own level, experience.
class AbilityData : public ObjectBase {
 public:
  static constexpr std::int32_t ABILITY_SINGING = 1;
  static constexpr std::int32_t ABILITY_ACTING = 2;
  static constexpr std::int32_t ABILITY_CHARM = 3;
  static constexpr std::int32_t ABILITY_WISDOM = 4;
  static constexpr std::int32_t ABILITY_CONFIDENCE = 5;
  static constexpr std::int32_t ABILITY_FAME = 6;
  static constexpr std::int32_t ABILITY_CLOSE = 7;

  AbilityData() = default;
  explicit AbilityData(std::int32_t type) : type_(type) {}
  std::string className() const override { return "cc.vyx.velisse.data::AbilityData"; }

  std::int32_t type() const { return type_; }
  void setType(std::int32_t type) { type_ = type; }
  std::int32_t value() const { return value_; }
  void setValue(std::int32_t value) { value_ = value; }
  std::int32_t ovalue() const { return ovalue_; }
  std::int32_t exp() const { return exp_; }
  void setExp(std::int32_t exp) { exp_ = exp; }
  std::int32_t nextExp() const { return nextExp_; }
  void setNextExp(std::int32_t nextExp) { nextExp_ = nextExp; }
  // exp * 100 / nextExp cut toward zero; 0 without a next level.
  std::int32_t percent() const;

  void initialize() override;
  // Copies the five ability fields; the id stays the target's.
  void copy(ObjectBase& target) const override;
  void parse(const Json& data) override;

 protected:
  std::int32_t type_ = 0;
  std::int32_t value_ = 0;
  std::int32_t ovalue_ = 0;
  std::int32_t exp_ = 0;
  std::int32_t nextExp_ = 0;
};

using AbilityDataPtr = std::shared_ptr<AbilityData>;

}  // namespace cc::vyx::velisse::data
