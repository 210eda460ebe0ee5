/*
 * Carries the display name through copying, replies and the byte form. In the byte form the name
 * follows the base fields in both directions, so the two orders must change together.
 */
#include "cc/vyx/velisse/data/GameData.h"

namespace cc::vyx::velisse::data {

void GameData::copy(ObjectBase& target) const {
  ObjectData::copy(target);
  if (auto* t = dynamic_cast<GameData*>(&target)) t->name_ = name_;
}

void GameData::parse(const Json& data) {
  ObjectData::parse(data);
  Reply::read(data, "name", name_, Reply::Rule::True);
}

bool GameData::read(ByteBuffer& bytes) const {
  return ObjectData::read(bytes) && bytes.writeUTF(name_);
}

bool GameData::write(ByteBuffer& bytes) {
  if (!ObjectData::write(bytes)) return false;
  auto name = bytes.readUTF();
  // The old name stays on failure, though the base fields are already replaced.
  if (!name) return false;
  name_ = std::move(*name);
  return true;
}

}  // namespace cc::vyx::velisse::data
