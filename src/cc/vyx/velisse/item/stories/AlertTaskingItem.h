#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/TaskData.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "platform/core/Value.h"
#include "platform/display/Shape.h"

namespace cc::vyx::velisse::item {

// The plot of the role's current task, full screen: its start plot, then its need plot, each a
// story chain played by the row rules over a black backdrop (the rows' pictures sit in a view
// layer that a row can black out or fade in). Every row reached is saved as the task's progress
// (`tstate` the stage, `taskId` the row), so a plot resumes after a restart. A row with a
// `function` asks, after its line, for the player's or the girl's name. At the end the tutorial
// (task 1) claims itself; any other task steps back.
//
// Where the plot would otherwise be left without a control: a naming that fails opens its prompt
// again, holding the name sent (once the failure's message box is closed); a claim that fails
// shows the dialogue box again with the retry line, whose tap sends the claim again.
class AlertTaskingItem : public AlertStoryItem {
 public:
  static constexpr int FADE_MS = 2500;
  static constexpr std::int32_t TUTORIAL = 1;
  // The "ui" row of the line that offers to send a failed claim again.
  static constexpr const char* RETRY_TEXT = "TASK_RETRY";

  AlertTaskingItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertTaskingItem"; }

  // The naming reply and the tutorial's claim.
  void readDatas(int cmd, const platform::Value& data) override;
  // Steps the fade while it runs.
  void run(int interval = 0) override;
  void dispose() override;

  // 0 not begun, 1 start plot, 2 need plot, 3 ended.
  std::int32_t stage() const { return stage_; }
  // The shown row's function: 0 none, 1 name the player, 2 name the girl.
  std::int32_t function() const { return function_; }
  const std::shared_ptr<platform::Shape>& backdrop() const { return backdrop_; }
  const ItemPtr& view() const { return view_; }
  bool fading() const { return queue() != nullptr; }
  // The claim was sent and has not been answered.
  bool claiming() const { return claiming_; }

 protected:
  void init() override;
  double npcScale() const override { return 1.3; }
  double npcAlpha() const override { return 1; }
  void advance() override;

 private:
  void nextStage();
  void beginStage();
  void show(const std::string& id);
  void applyEffect(std::int32_t effType);
  void openPrompt(const std::string& held);
  void nameReplied(const data::Json& reply);
  void claim();
  void claimed(const data::Json& reply);
  void claimFailed();
  // Runs `then` once the message box on top of the popup layer is closed, or at once without one.
  void afterMessage(std::function<void()> then);
  // A function for later that does nothing once the popup is gone.
  std::function<void()> later(std::function<void(AlertTaskingItem&)> f);

  data::TaskDataPtr task_;
  std::int32_t stage_ = 0;
  std::int32_t function_ = 0;
  bool naming_ = false;
  bool claiming_ = false;
  bool retrying_ = false;
  std::shared_ptr<platform::Shape> backdrop_;
  ItemPtr view_;
};

using AlertTaskingItemPtr = std::shared_ptr<AlertTaskingItem>;

}  // namespace cc::vyx::velisse::item
