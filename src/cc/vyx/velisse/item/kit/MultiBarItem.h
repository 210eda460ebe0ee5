#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/FramedBarItem.h"

namespace cc::vyx::velisse::item {

// A framed bar for values that pass 100 several times: every hundred has its colour pair, the
// fill of one lap being the background of the next; from 400 on the last pair set stays and the
// bar is full. The value is kept as given; a negative one shows an empty bar.
class MultiBarItem : public FramedBarItem {
 public:
  MultiBarItem();

  std::string className() const override { return "cc.vyx.velisse.item::MultiBarItem"; }

  std::int32_t percent() const override { return percent_; }
  void setPercent(std::int32_t value) override;
  // Kept and handed to the inner bar unchanged.
  void setToPercent(std::int32_t value) override;

 protected:
  void built() override { setPercent(percent_); }
};

using MultiBarItemPtr = std::shared_ptr<MultiBarItem>;

}  // namespace cc::vyx::velisse::item
