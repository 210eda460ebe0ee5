#pragma once

#include "cc/vyx/velisse/data/GameData.h"

namespace cc::vyx::velisse::data {

// One friend; `rewarded` once the friend box from this friend has been claimed.
class FriendData : public GameData {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::FriendData"; }

  bool rewarded() const { return rewarded_; }
  void setRewarded(bool rewarded) { rewarded_ = rewarded; }

  void parse(const Json& data) override;

 private:
  bool rewarded_ = false;
};

using FriendDataPtr = std::shared_ptr<FriendData>;

}  // namespace cc::vyx::velisse::data
