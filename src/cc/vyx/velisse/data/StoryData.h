#pragma once

#include "cc/vyx/velisse/data/ObjectData.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::data {

// The story a screen is to play next: `oid` is its first "sys_story" row, `type` the moment of
// the activity it belongs to (0: none pending), `data` whatever the screen attaches to it.
// Screens set all three; the model never does.
class StoryData : public ObjectData {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::StoryData"; }

  std::int32_t type() const { return type_; }
  void setType(std::int32_t type) { type_ = type; }
  const platform::Value& data() const { return data_; }
  void setData(platform::Value data) { data_ = std::move(data); }

 private:
  std::int32_t type_ = 0;
  platform::Value data_;
};

using StoryDataPtr = std::shared_ptr<StoryData>;

}  // namespace cc::vyx::velisse::data
