/*
 * Carries a task between server replies, taken in by parse, and its byte form. The byte methods
 * are named from the buffer's side: read puts the task into the buffer and write takes it out, in
 * the same field order.
 */
#include "cc/vyx/velisse/data/TaskData.h"

namespace cc::vyx::velisse::data {

void TaskData::initialize() {
  ObjectBase::initialize();
  state_ = 0;
  taskId_.clear();
  reward_->initialize();
  need_->initialize();
}

void TaskData::dispose() {
  reward_->dispose();
  need_->dispose();
  ObjectBase::dispose();
}

void TaskData::parse(const Json& data) {
  ObjectBase::parse(data);
  Reply::read(data, "state", state_, Reply::Rule::Present);
  if (const Json* reward = Reply::get(data, "reward")) reward_->parse(*reward);
  if (const Json* need = Reply::get(data, "need")) need_->parse(*need);
}

bool TaskData::read(ByteBuffer& bytes) const {
  // Checked before the first byte goes out, so a refusal leaves the buffer untouched.
  if (taskId_.size() > ByteBuffer::kMaxTextBytes) return false;
  ObjectBase::read(bytes);
  bytes.writeInt(tstate_);
  return bytes.writeUTF(taskId_);
}

bool TaskData::write(ByteBuffer& bytes) {
  auto start = bytes.position();
  auto id = bytes.readInt();
  // Each field is read only if the one before it succeeded, so testing taskId alone covers all
  // three.
  auto tstate = id ? bytes.readInt() : std::nullopt;
  auto taskId = tstate ? bytes.readUTF() : std::nullopt;
  if (!taskId) {
    bytes.setPosition(start);
    return false;
  }
  id_ = *id;
  tstate_ = *tstate;
  taskId_ = std::move(*taskId);
  return true;
}

}  // namespace cc::vyx::velisse::data
