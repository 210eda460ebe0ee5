/*
 * Adds a display name to the base record and to its copy, reply and byte forms.
 */
#pragma once

#include <string>

#include "cc/vyx/velisse/data/ObjectData.h"

namespace cc::vyx::velisse::data {

// A record with a display name.
class GameData : public ObjectData {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::GameData"; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  void copy(ObjectBase& target) const override;
  void parse(const Json& data) override;
  // Named from the buffer's side: this puts the record into `bytes`, false on failure.
  bool read(ByteBuffer& bytes) const override;
  // The reverse: takes the record out of `bytes`, in the order read() put it there.
  bool write(ByteBuffer& bytes) override;

 protected:
  std::string name_;
};

using GameDataPtr = std::shared_ptr<GameData>;

}  // namespace cc::vyx::velisse::data
