#pragma once

#include "cc/vyx/velisse/data/NpcData.h"

namespace cc::vyx::velisse::data {

// The player fields between a person and the role.
class PlayerData : public NpcData {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::PlayerData"; }

  std::int32_t happyness() const { return happyness_; }

  // The person's keys, then `lv`, `xp`, `mxp` and `happyness`.
  void parse(const Json& data) override;

 protected:
  std::int32_t lv_ = 0;
  std::int32_t xp_ = 0;
  std::int32_t mxp_ = 0;
  std::int32_t happyness_ = 0;
};

}  // namespace cc::vyx::velisse::data
