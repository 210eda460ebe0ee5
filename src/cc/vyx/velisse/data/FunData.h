#pragma once

#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

// The feature-unlock level that opens the function menu step by step.
class FunData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::FunData"; }

  std::uint32_t key() const { return key_; }
  void setKey(std::uint32_t key) { key_ = key; }

  // Only `fun_key`, as an unsigned 32-bit value (so -1 is the highest level).
  void parse(const Json& data) override;

 private:
  std::uint32_t key_ = 0;
};

using FunDataPtr = std::shared_ptr<FunData>;

}  // namespace cc::vyx::velisse::data
