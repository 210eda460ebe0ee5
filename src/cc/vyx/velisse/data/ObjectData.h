#pragma once

#include <string>

#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

// A record with an instance id from the server (a bag entry's slot index) or a story row id.
class ObjectData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::ObjectData"; }

  const std::string& oid() const { return oid_; }
  void setOid(std::string oid) { oid_ = std::move(oid); }

  void copy(ObjectBase& target) const override;
  void parse(const Json& data) override;
  bool read(ByteBuffer& bytes) const override;
  bool write(ByteBuffer& bytes) override;

 protected:
  std::string oid_;
};

using ObjectDataPtr = std::shared_ptr<ObjectData>;

}  // namespace cc::vyx::velisse::data
