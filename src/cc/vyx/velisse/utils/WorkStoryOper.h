#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::utils {

// Plays one job story inside a sequence. It writes the role's job story pointer (type and start
// id) as it starts, then places the job story popup (modal, centred, over whatever is open) and
// ends on the first run that finds the story finished. Its dispose removes the popup and with it
// the dialogue box, so the popup leaves the screen in the frame in which the operation ends, and
// a sequence disposed early takes the story with it.
class WorkStoryOper : public vorn::utils::opers::Oper {
 public:
  WorkStoryOper(std::int32_t type, std::string id);

  std::string className() const override { return "cc.vyx.velisse.utils::WorkStoryOper"; }

  void execute() override;
  void run(int interval = 0) override;
  void dispose() override;

  std::int32_t type() const { return type_; }
  const std::string& storyId() const { return id_; }
  // Null before execute() and after the operation ended.
  const item::AlertWorkStoryItemPtr& popup() const { return popup_; }

 private:
  std::int32_t type_;
  std::string id_;
  item::AlertWorkStoryItemPtr popup_;
};

using WorkStoryOperPtr = std::shared_ptr<WorkStoryOper>;

}  // namespace cc::vyx::velisse::utils
