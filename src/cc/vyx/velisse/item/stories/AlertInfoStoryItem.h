#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"

namespace cc::vyx::velisse::item {

// The girl info story, of the role's girls story pointer: the girl in the clothes she wears
// (her slot-1 piece's model), the npc picture shown at 1.3, the lines as written and the music
// left alone; type 1 ends on the girl info screen.
class AlertInfoStoryItem : public AlertStoryItem {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::AlertInfoStoryItem"; }

  // Replies are not for it.
  void readDatas(int, const platform::Value&) override {}

  // The model file of a girl: the second field of her slot-1 piece's "sys_equip" action cell;
  // tex/<gid>_0.dbs for a girl the role lacks, one without a slot-1 piece or a cell without it.
  std::string modelFile(std::int32_t gid) const override;

 protected:
  data::StoryDataPtr story() const override;
  std::string rowText(const std::string& cell) const override { return cell; }
  double npcScale() const override { return 1.3; }
  double npcAlpha() const override { return 1; }
  void endRule() override;
};

using AlertInfoStoryItemPtr = std::shared_ptr<AlertInfoStoryItem>;

}  // namespace cc::vyx::velisse::item
