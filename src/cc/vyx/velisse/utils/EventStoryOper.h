#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/stories/AlertEventStoryItem.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::utils {

// Plays one event story inside a sequence: it places the event story popup (modal, centred, over
// whatever is open) when it starts and ends on the first run that finds the story finished. Its
// dispose removes the popup and with it the dialogue box, so the popup leaves the screen in the
// frame in which the operation ends.
class EventStoryOper : public vorn::utils::opers::Oper {
 public:
  EventStoryOper(std::int32_t type, std::string id);

  std::string className() const override { return "cc.vyx.velisse.utils::EventStoryOper"; }

  void execute() override;
  void run(int interval = 0) override;
  void dispose() override;

  // Null before execute() and after the operation ended.
  const item::AlertEventStoryItemPtr& popup() const { return popup_; }

 private:
  std::int32_t type_;
  std::string id_;
  item::AlertEventStoryItemPtr popup_;
};

using EventStoryOperPtr = std::shared_ptr<EventStoryOper>;

}  // namespace cc::vyx::velisse::utils
