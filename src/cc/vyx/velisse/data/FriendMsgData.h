#pragma once

#include "cc/vyx/velisse/data/GameData.h"

namespace cc::vyx::velisse::data {

// One friend message; its id is the sender's player id, `newed` while unread.
class FriendMsgData : public GameData {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::FriendMsgData"; }

  bool newed() const { return newed_; }
  void setNewed(bool newed) { newed_ = newed; }

  void parse(const Json& data) override;

 private:
  bool newed_ = false;
};

using FriendMsgDataPtr = std::shared_ptr<FriendMsgData>;

}  // namespace cc::vyx::velisse::data
