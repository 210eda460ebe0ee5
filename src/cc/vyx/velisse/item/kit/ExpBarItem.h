#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/FramedBarItem.h"

namespace cc::vyx::velisse::item {

// The framed experience and progress bar, 0..100. Before the build it reads 0 and remembers
// what it was given.
class ExpBarItem : public FramedBarItem {
 public:
  explicit ExpBarItem(std::uint32_t color);

  std::string className() const override { return "cc.vyx.velisse.item::ExpBarItem"; }

  std::int32_t percent() const override;
  void setPercent(std::int32_t value) override;

 protected:
  void built() override;
};

using ExpBarItemPtr = std::shared_ptr<ExpBarItem>;

}  // namespace cc::vyx::velisse::item
