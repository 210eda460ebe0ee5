#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The outlined "E" that marks an equipped item on its cell.
class EItem : public Item {
 public:
  EItem();

  std::string className() const override { return "cc.vyx.velisse.item::EItem"; }

  const TextPtr& text() const { return text_; }

 protected:
  void init() override;

 private:
  TextPtr text_;
};

using EItemPtr = std::shared_ptr<EItem>;

}  // namespace cc::vyx::velisse::item
