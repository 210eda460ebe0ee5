#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"

namespace cc::vyx::velisse::item {

// An achievement's story, of the role's achievements story pointer, stacked over the screen it
// interrupts. It writes the role file as its chain starts; at the end it is finished and stays,
// its box taking no more taps, until the achievement sequence steps back.
class AlertHonorStoryItem : public AlertStoryItem {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::AlertHonorStoryItem"; }

 protected:
  data::StoryDataPtr story() const override;
  std::string music() const override { return "bgm1"; }
  bool savesAtStart() const override { return true; }
  void endRule() override { setFinished(); }
};

using AlertHonorStoryItemPtr = std::shared_ptr<AlertHonorStoryItem>;

}  // namespace cc::vyx::velisse::item
