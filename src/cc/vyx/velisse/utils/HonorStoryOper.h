#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/stories/AlertHonorStoryItem.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::utils {

// Plays an achievement's story inside a sequence: the story popup is stacked over the open popup
// and the operation steps back from it once it has finished. It ends, without stepping back,
// as soon as the open popup is anything but the story it opened (the player or a reply moved on);
// with no popup open there is nothing to stack the story over, and it ends without one.
class HonorStoryOper : public vorn::utils::opers::Oper {
 public:
  HonorStoryOper(std::int32_t type, std::int32_t id);

  std::string className() const override { return "cc.vyx.velisse.utils::HonorStoryOper"; }

  void execute() override;
  void run(int interval = 0) override;

  std::int32_t type() const { return type_; }
  std::int32_t honorId() const { return id_; }
  // The story popup it opened; null when it opened none.
  item::AlertHonorStoryItemPtr popup() const { return popup_.lock(); }

 private:
  std::int32_t type_;
  std::int32_t id_;
  std::weak_ptr<item::AlertHonorStoryItem> popup_;
};

using HonorStoryOperPtr = std::shared_ptr<HonorStoryOper>;

}  // namespace cc::vyx::velisse::utils
