/*
 * Adds the text id to the base record's parsing, copying and byte form. read() and write() must
 * keep the same order, id before oid.
 */
#include "cc/vyx/velisse/data/ObjectData.h"

namespace cc::vyx::velisse::data {

void ObjectData::copy(ObjectBase& target) const {
  ObjectBase::copy(target);
  // A target without an oid still receives the id.
  if (auto* t = dynamic_cast<ObjectData*>(&target)) t->oid_ = oid_;
}

void ObjectData::parse(const Json& data) {
  ObjectBase::parse(data);
  Reply::read(data, "oid", oid_, Reply::Rule::True);
}

bool ObjectData::read(ByteBuffer& bytes) const {
  return ObjectBase::read(bytes) && bytes.writeUTF(oid_);
}

bool ObjectData::write(ByteBuffer& bytes) {
  if (!ObjectBase::write(bytes)) return false;
  auto oid = bytes.readUTF();
  if (!oid) return false;
  oid_ = std::move(*oid);
  return true;
}

}  // namespace cc::vyx::velisse::data
