#pragma once

#include <vector>

#include "cc/vyx/velisse/data/FriendData.h"
#include "cc/vyx/velisse/data/FriendMsgData.h"

namespace cc::vyx::velisse::data {

// The role's friends and friend messages, each replaced whole by a friend list reply.
class FriendsData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::FriendsData"; }

  const std::vector<FriendDataPtr>& list() const { return list_; }
  const std::vector<FriendMsgDataPtr>& msgList() const { return msgList_; }

  // `list` and `msg_list` each replace their list when present; no id is read.
  void parse(const Json& data) override;

 private:
  std::vector<FriendDataPtr> list_;
  std::vector<FriendMsgDataPtr> msgList_;
};

using FriendsDataPtr = std::shared_ptr<FriendsData>;

}  // namespace cc::vyx::velisse::data
