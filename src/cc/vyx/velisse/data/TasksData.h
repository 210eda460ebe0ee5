#pragma once

#include <vector>

#include "cc/vyx/velisse/data/TaskData.h"

namespace cc::vyx::velisse::data {

// The role's tasks and the current one. Its byte form is the role file: a signed 16-bit count,
// then the tasks from the last to the first, so a file read back lists them reversed until the
// next task list reply restores the server's order.
class TasksData : public ObjectBase {
 public:
  using List = std::vector<TaskDataPtr>;
  static constexpr std::size_t kMaxStored = 0x7FFF;

  std::string className() const override { return "cc.vyx.velisse.data::TasksData"; }

  bool contains(std::int32_t id) const { return getTask(id) != nullptr; }
  // Appends unless a task of that id is listed.
  void addTask(TaskDataPtr task);
  // Removes every task of that id.
  void delTask(const TaskData& task);
  TaskDataPtr getTask(std::int32_t id) const;
  // getTask, taken out of the list.
  TaskDataPtr getDeleteTask(std::int32_t id);

  // The current task. It may be one that a later list dropped: whoever holds it keeps it.
  const TaskDataPtr& task() const { return task_; }
  void setTask(TaskDataPtr task) { task_ = std::move(task); }
  const List& list() const { return list_; }

  void dispose() override;
  // A task list reply (`list`) rebuilds the list in reply order, keeping the story progress of
  // every task it names; any other object is one task, moved to the end. Entries and objects
  // whose id is not above 0 add nothing.
  void parse(const Json& data) override;
  // False, writing nothing, when the list cannot be stored faithfully (more than 32767 tasks or
  // a story row too long for its prefix).
  bool read(ByteBuffer& bytes) const override;
  // Appends the stored tasks in file order. A record cut short is dropped with everything after
  // it, and the result is false; the complete records before it stay.
  bool write(ByteBuffer& bytes) override;

 private:
  void parseList(const Json& entries);
  void parseOne(const Json& data);

  List list_;
  TaskDataPtr task_;
};

using TasksDataPtr = std::shared_ptr<TasksData>;

}  // namespace cc::vyx::velisse::data
