#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"

namespace cc::vyx::velisse::item {

// A date event's story, given its type and start id, placed by its operation over whatever is
// open. At the end it hides itself and is finished; its box stays, taking no taps, until the
// operation removes the popup.
class AlertEventStoryItem : public AlertStoryItem {
 public:
  AlertEventStoryItem(std::int32_t type, std::string oid);
  std::string className() const override { return "cc.vyx.velisse.item::AlertEventStoryItem"; }

  std::int32_t type() const { return type_; }
  const std::string& oid() const { return oid_; }

 protected:
  std::string startId() const override { return oid_; }
  std::int32_t storyType() const override { return type_; }
  void setStoryType(std::int32_t type) override { type_ = type; }
  std::string music() const override { return "bgm2"; }
  void endRule() override;

 private:
  std::int32_t type_;
  std::string oid_;
};

using AlertEventStoryItemPtr = std::shared_ptr<AlertEventStoryItem>;

}  // namespace cc::vyx::velisse::item
