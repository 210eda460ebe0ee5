#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/TaskData.h"
#include "cc/vyx/velisse/item/kit/IconNumItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One row of the task list: the task's name, the chips of what its table row grants and a
// picture telling whether it can be claimed, is under way or has a plot to play. The whole row is
// the tap target; what a tap does is the list's.
class TaskItem : public Item {
 public:
  static constexpr int WIDTH = 445;
  static constexpr int HEIGHT = 122;
  static constexpr const char* FINISHED = "ui/{lang}button/finished_t.png";
  static constexpr const char* UNFINISHED = "ui/{lang}button/unfinished_t.png";
  static constexpr const char* GET = "ui/{lang}button/get_t.png";

  explicit TaskItem(data::TaskDataPtr data);
  std::string className() const override { return "cc.vyx.velisse.item::TaskItem"; }

  const data::TaskDataPtr& task() const { return task_; }
  // The state picture of a task: ready to claim (qualified, need plot reached), plot seen and
  // not yet done, or a plot to play.
  static std::string statePicture(const data::TaskData& task);
  // Qualified with its need plot reached: a tap claims instead of playing the plot.
  static bool claimable(const data::TaskData& task);
  // The icon and amount of each chip the task's "sys_task" row grants, in the row's order:
  // currencies, energies, then goods.
  struct Chip {
    std::string icon;
    std::int32_t value;
  };
  static std::vector<Chip> rewardChips(std::int32_t taskId);

  const TextPtr& name() const { return name_; }
  const std::vector<std::shared_ptr<IconNumItem>>& chips() const { return chips_; }
  const ImagePtr& state() const { return state_; }
  const std::string& statePath() const { return statePath_; }

  void dispose() override;

 protected:
  void init() override;

 private:
  data::TaskDataPtr task_;
  TextPtr name_;
  std::vector<std::shared_ptr<IconNumItem>> chips_;
  ImagePtr state_;
  std::string statePath_;
};

using TaskItemPtr = std::shared_ptr<TaskItem>;

}  // namespace cc::vyx::velisse::item
