/*
 * Keeps the role's task list in step with server replies and with the stored file. A reply reuses
 * the task objects already held, because the story progress lives in them and not in the reply.
 * Lookups run from the back, and read and write are named from the buffer's side, as in TaskData.
 */
#include "cc/vyx/velisse/data/TasksData.h"

#include <algorithm>

namespace cc::vyx::velisse::data {

void TasksData::addTask(TaskDataPtr task) {
  if (task && !contains(task->id())) list_.push_back(std::move(task));
}

void TasksData::delTask(const TaskData& task) {
  std::erase_if(list_, [id = task.id()](const TaskDataPtr& t) { return t->id() == id; });
}

TaskDataPtr TasksData::getTask(std::int32_t id) const {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it)
    if ((*it)->id() == id) return *it;
  return nullptr;
}

TaskDataPtr TasksData::getDeleteTask(std::int32_t id) {
  for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
    if ((*it)->id() != id) continue;
    TaskDataPtr found = *it;
    // A reverse iterator's base lies one element past it, hence the step: with three tasks and a
    // match on the last, next(it).base() is begin + 2, the match itself.
    list_.erase(std::next(it).base());
    return found;
  }
  return nullptr;
}

void TasksData::dispose() {
  // Drops only the list's references: the tasks are not disposed, and task_ stays set.
  list_.clear();
  ObjectBase::dispose();
}

void TasksData::parse(const Json& data) {
  if (const Json* entries = Reply::get(data, "list"))
    parseList(*entries);
  else
    parseOne(data);
}

void TasksData::parseList(const Json& entries) {
  List fresh;
  if (entries.is_array()) {
    for (const auto& entry : entries) {
      if (entry.is_null()) continue;
      const Json* idValue = Reply::find(entry, "id");
      std::int32_t id = idValue ? Reply::toInt(*idValue) : 0;
      if (id <= 0) continue;
      // Taking the task out of the old list lets it be reused once. If the reply repeats an id,
      // the second entry usually finds nothing left and starts a new task without story progress.
      TaskDataPtr task = getDeleteTask(id);
      if (!task) task = std::make_shared<TaskData>();
      task->parse(entry);
      fresh.push_back(task);
      // After the loop the current task is the last entry accepted; with none accepted it stays as
      // it was.
      task_ = std::move(task);
    }
  }
  // What is still in the old list was not named by the reply and goes here. A "list" that is no
  // array therefore empties it.
  list_ = std::move(fresh);
}

void TasksData::parseOne(const Json& data) {
  // As in a list: what names no task (no object, an id of 0 or less, or one that is no number)
  // adds none.
  const Json* idValue = Reply::find(data, "id");
  std::int32_t id = idValue ? Reply::toInt(*idValue) : 0;
  if (id <= 0) return;
  // Taken out first, since addTask refuses an id that is still listed; adding it again puts it at
  // the end.
  TaskDataPtr task = getDeleteTask(id);
  if (!task) task = std::make_shared<TaskData>();
  task->parse(data);
  task_ = task;
  addTask(std::move(task));
}

bool TasksData::read(ByteBuffer& bytes) const {
  if (list_.size() > kMaxStored) return false;
  // All rows are checked before the count is written, so the per-task reads below cannot fail on
  // length halfway through.
  for (const auto& task : list_)
    if (task->taskId().size() > ByteBuffer::kMaxTextBytes) return false;
  bytes.writeShort(static_cast<std::int16_t>(list_.size()));
  for (auto it = list_.rbegin(); it != list_.rend(); ++it) (*it)->read(bytes);
  return true;
}

bool TasksData::write(ByteBuffer& bytes) {
  auto count = bytes.readShort();
  if (!count) return false;
  for (std::int16_t i = 0; i < *count; ++i) {
    auto task = std::make_shared<TaskData>();
    if (!task->write(bytes)) return false;
    list_.push_back(std::move(task));
  }
  return true;
}

}  // namespace cc::vyx::velisse::data
