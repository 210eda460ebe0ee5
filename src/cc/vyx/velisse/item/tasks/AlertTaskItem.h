#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/PagedSlider.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/tasks/TaskItem.h"

namespace cc::vyx::velisse::item {

// The task list: the role's tasks as the server lists them, three rows to a page turned
// sideways. A row whose task is qualified and whose need plot was reached claims it; any other
// row opens the task's plot. A claim books on the client what the task grants (reward, a new
// girl and her pieces, the feature level, the job list), drops the task, saves the role file,
// shows the reward and asks for the list again.
class AlertTaskItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 670;
  static constexpr int PAGE = 450;
  static constexpr int PAGE_HEIGHT = 397;
  static constexpr int PER_PAGE = 3;
  static constexpr int ROW_STEP = 132;
  static constexpr int FIRST_ROW_Y = 5;
  // The feature level from which a claim reports the install.
  static constexpr std::uint32_t AD_LEVEL = 11;

  AlertTaskItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertTaskItem"; }

  // SHOW_TASKS_KEY: the claim; any other reply with a `list`: the list, then its observers told.
  void readDatas(int cmd, const platform::Value& data) override;
  // The role's task list changed: the rows are built again.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  void dispose() override;

  // Asks for the list; nothing without girls.
  static void sendList();
  // Pages for n rows: n div 3, plus one for a part page.
  static int pagesFor(int rows);
  // A tap on a row: its task becomes the current one, then it is claimed or its plot opened.
  static void tapped(const data::TaskDataPtr& task);

  const std::shared_ptr<SlideItem>& slider() const { return paged_.slider(); }
  const std::shared_ptr<PagesBar>& dots() const { return paged_.dots(); }
  const std::vector<TaskItemPtr>& rows() const { return rows_; }
  const ButtonPtr& closeButton() const { return close_; }
  const TextPtr& tip() const { return tip_; }

 protected:
  void init() override;

 private:
  void rebuild();
  void claimed(const platform::Value& data, const data::Json& reply);

  PagedSlider paged_;
  std::vector<TaskItemPtr> rows_;
  ButtonPtr close_;
  TextPtr tip_;
};

using AlertTaskItemPtr = std::shared_ptr<AlertTaskItem>;

}  // namespace cc::vyx::velisse::item
