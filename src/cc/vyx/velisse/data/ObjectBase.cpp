/*
 * Handles the id for records, including its place at the front of the byte form that subclasses
 * extend.
 */
#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

void ObjectBase::initialize() {
  id_ = 0;
}

void ObjectBase::copy(ObjectBase& target) const {
  target.id_ = id_;
}

void ObjectBase::parse(const Json& data) {
  Reply::read(data, "id", id_, Reply::Rule::Present);
}

bool ObjectBase::read(ByteBuffer& bytes) const {
  bytes.writeInt(id_);
  return true;
}

bool ObjectBase::write(ByteBuffer& bytes) {
  auto id = bytes.readInt();
  // id_ is assigned only after a complete read, so a short buffer leaves it unchanged.
  if (!id) return false;
  id_ = *id;
  return true;
}

void ObjectBase::dispose() {
  ObjectByte::dispose();
  id_ = 0;
}

}  // namespace cc::vyx::velisse::data
