#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// One cash pack, 521 x 86: its picture, which prints what the pack costs and gives (the server
// holds the figures). It takes taps itself.
class BuyItem : public Item {
 public:
  static constexpr double WIDTH = 521;
  static constexpr double HEIGHT = 86;

  BuyItem(int index, std::string id);

  std::string className() const override { return "cc.vyx.velisse.item::BuyItem"; }

  int index() const { return index_; }
  // The pack id sent to the server.
  const std::string& id() const { return id_; }
  const ImagePtr& picture() const { return picture_; }
  // "ui/{lang}item/buy_" + index + ".png".
  static std::string picturePath(int index);

 protected:
  void init() override;

 private:
  int index_;
  std::string id_;
  ImagePtr picture_;
};

using BuyItemPtr = std::shared_ptr<BuyItem>;

}  // namespace cc::vyx::velisse::item
