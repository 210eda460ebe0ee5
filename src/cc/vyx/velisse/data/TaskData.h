#pragma once

#include <string>

#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/data/RewardData.h"

namespace cc::vyx::velisse::data {

// One task. The server keeps its state, reward and cost; the client keeps how far the player
// got in its story (`tstate`, `taskId`), the only fields of its byte form.
class TaskData : public ObjectBase {
 public:
  static constexpr std::int32_t TASK_QUALIFIED_STATE = 0;
  static constexpr std::int32_t TASK_SHOW_STATE = 1;
  static constexpr std::int32_t TASK_FINISHED_STATE = 2;
  static constexpr std::int32_t TASK_HIDDEN_STATE = 3;

  std::string className() const override { return "cc.vyx.velisse.data::TaskData"; }

  std::int32_t state() const { return state_; }
  const RewardDataPtr& reward() const { return reward_; }
  const NeedDataPtr& need() const { return need_; }
  // Story stage: 0 not begun, 1 opening story under way, 2 closing story reached.
  std::int32_t tstate() const { return tstate_; }
  void setTstate(std::int32_t tstate) { tstate_ = tstate; }
  // The "sys_story" row the opening story resumes at; empty when none.
  const std::string& taskId() const { return taskId_; }
  void setTaskId(std::string taskId) { taskId_ = std::move(taskId); }

  // The story stage survives: it is the player's, not the server's.
  void initialize() override;
  void dispose() override;
  void parse(const Json& data) override;
  // id, story stage, story row. False when the row is too long for its length prefix.
  bool read(ByteBuffer& bytes) const override;
  // All or nothing: a record cut short leaves this task as it was and gives false.
  bool write(ByteBuffer& bytes) override;

 private:
  std::int32_t state_ = 0;
  RewardDataPtr reward_ = std::make_shared<RewardData>();
  NeedDataPtr need_ = std::make_shared<NeedData>();
  std::int32_t tstate_ = 0;
  std::string taskId_;
};

using TaskDataPtr = std::shared_ptr<TaskData>;

}  // namespace cc::vyx::velisse::data
