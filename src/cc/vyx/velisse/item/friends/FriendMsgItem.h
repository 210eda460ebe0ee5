#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/FriendMsgData.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One friend request: a line naming the requester, gold while the request is unseen and cream
// once seen. Drawing it marks the request seen, in the client only. The row observes its request
// from its arrival on the stage (telling it once, so that it draws itself) until it is disposed.
class FriendMsgItem : public Item {
 public:
  static constexpr int WIDTH = 440;
  static constexpr int HEIGHT = 60;
  static constexpr std::uint32_t NEW_COLOR = 0xFFD500;
  static constexpr std::uint32_t SEEN_COLOR = 0xFFEBC5;

  explicit FriendMsgItem(data::FriendMsgDataPtr data);

  std::string className() const override { return "cc.vyx.velisse.item::FriendMsgItem"; }

  const data::FriendMsgDataPtr& message() const { return message_; }

  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  // Stops observing, then the view's dispose.
  void dispose() override;

  const TextPtr& line() const { return line_; }

 protected:
  void init() override;

 private:
  data::FriendMsgDataPtr message_;
  TextPtr line_;
};

using FriendMsgItemPtr = std::shared_ptr<FriendMsgItem>;

}  // namespace cc::vyx::velisse::item
