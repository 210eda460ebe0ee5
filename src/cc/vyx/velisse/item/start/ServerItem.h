#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/ServerData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One cell of the server list: the name and state word of its server (`server()`) on a box. A tap
// makes the server the chosen one (see AlertServerItem), so the cell takes touches.
class ServerItem : public Item {
 public:
  static constexpr int WIDTH = 250;
  static constexpr int HEIGHT = 65;
  static constexpr std::uint32_t NAME_COLOR = 0xFFF5DC;
  static constexpr std::uint32_t NAME_OUTLINE = 0x333333;

  explicit ServerItem(data::ServerDataPtr data);
  std::string className() const override { return "cc.vyx.velisse.item::ServerItem"; }

  const data::ServerDataPtr& server() const { return server_; }
  const TextPtr& nameText() const { return name_; }
  const TextPtr& stateText() const { return state_; }

 protected:
  void init() override;

 private:
  data::ServerDataPtr server_;
  ImagePtr back_;
  TextPtr name_;
  TextPtr state_;
};

using ServerItemPtr = std::shared_ptr<ServerItem>;

}  // namespace cc::vyx::velisse::item
