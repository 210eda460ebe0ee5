#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cc/vyx/velisse/action/Action.h"

namespace cc::vyx::velisse::action {

// One job story played outside any popup, then a function: the pending start story before the
// job steps open, the contest's opening before its preview. Its sequence holds the one
// operation that places the story; the function runs only after the story popup has left the
// screen (a frame after the sequence ended). Nobody needs to hold it: it keeps itself until it
// ends.
class WorkStoryAction : public Action {
 public:
  WorkStoryAction(std::int32_t type, std::string id, std::function<void()> fun = {});

  // Made and started at once (the story is placed on the next frame).
  static std::shared_ptr<WorkStoryAction> create(std::int32_t type, std::string id,
                                                 std::function<void()> fun = {});

  std::int32_t type() const { return type_; }
  const std::string& storyId() const { return id_; }

 private:
  std::int32_t type_;
  std::string id_;
};

using WorkStoryActionPtr = std::shared_ptr<WorkStoryAction>;

}  // namespace cc::vyx::velisse::action
