#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vorn/utils/IRunnable.h"

namespace cc::vyx::velisse::action {

// Stands in for the job story until it is built: it starts at once, writes down the story it was
// given, ends on the next pass of the frame pump and then calls its function. Nobody needs to
// hold it: it keeps itself until it ends.
class WorkStoryAction : public vorn::utils::IRunnable,
                        public std::enable_shared_from_this<WorkStoryAction> {
  struct Private {
    explicit Private() = default;
  };

 public:
  struct Story {
    int type = 0;
    std::string id;
  };

  WorkStoryAction(Private, int type, std::string id, std::function<void()> fun);

  static std::shared_ptr<WorkStoryAction> create(int type, std::string id,
                                                 std::function<void()> fun = {});

  void run(int interval = 0) override;
  void dispose();
  bool ended() const { return ended_; }

  // Every story started so far, oldest first (a hook for tests).
  static const std::vector<Story>& started();
  static void clearStarted();

 private:
  int type_;
  std::string id_;
  std::function<void()> fun_;
  std::shared_ptr<WorkStoryAction> self_;
  bool ended_ = false;
};

}  // namespace cc::vyx::velisse::action
