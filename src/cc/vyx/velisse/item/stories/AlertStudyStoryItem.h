#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// The study's story, of the role's study story pointer: type 1 is a course's start story, played
// before the result (it keeps the course's reply and hands it on to the result); type 2 a streak
// story over the result, which it steps back to.
class AlertStudyStoryItem : public AlertStoryItem {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::AlertStudyStoryItem"; }

  // A course's reply is kept for the result; anything else is ignored.
  void readDatas(int cmd, const platform::Value& data) override;
  const platform::Value& kept() const { return kept_; }

 protected:
  data::StoryDataPtr story() const override;
  std::string music() const override { return "bgm2"; }
  void endRule() override;

 private:
  platform::Value kept_;
};

using AlertStudyStoryItemPtr = std::shared_ptr<AlertStudyStoryItem>;

}  // namespace cc::vyx::velisse::item
