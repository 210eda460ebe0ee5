#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/FriendData.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One friend of the friend list: the name and, until it is claimed, the friend box, whose click
// asks for the box's reward. The row observes its friend from its arrival on the stage (telling
// the friend once, so that it draws itself) until it is disposed.
class FriendItem : public Item {
 public:
  static constexpr int WIDTH = 440;
  static constexpr int HEIGHT = 60;
  static constexpr const char* BOX = "ui/item/reward.png";

  explicit FriendItem(data::FriendDataPtr data);

  std::string className() const override { return "cc.vyx.velisse.item::FriendItem"; }

  const data::FriendDataPtr& friendData() const { return friend_; }
  // Asks for the friend box of this friend.
  void claim();

  // Redraws from the friend: a claimed box is hidden and the row takes no touches.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  // Stops observing, then the view's dispose.
  void dispose() override;

  const TextPtr& nameText() const { return name_; }
  const ButtonPtr& box() const { return box_; }

 protected:
  void init() override;

 private:
  data::FriendDataPtr friend_;
  TextPtr name_;
  ButtonPtr box_;
};

using FriendItemPtr = std::shared_ptr<FriendItem>;

}  // namespace cc::vyx::velisse::item
