#pragma once

#include <cstdint>
#include <memory>

#include "cc/vyx/velisse/data/ByteBuffer.h"
#include "cc/vyx/velisse/data/ObjectByte.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "vorn/data/parse/IParse.h"

namespace cc::vyx::velisse::data {

// A record with an id that fills itself from a decoded reply. `read` writes the record's byte
// form into a buffer and `write` reads it back; the swapped names are the records' interface.
class ObjectBase : public ObjectByte, public vorn::data::parse::IParse {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::ObjectBase"; }

  std::int32_t id() const { return id_; }
  void setId(std::int32_t id) { id_ = id; }

  virtual void initialize();
  // Copies this record's fields into `target`; fields `target` does not have are left out.
  virtual void copy(ObjectBase& target) const;
  void parse(const Json& data) override;
  // False when a text is too long for its length prefix.
  virtual bool read(ByteBuffer& bytes) const;
  // False when the buffer ends early; the fields read before that keep their new values.
  virtual bool write(ByteBuffer& bytes);
  void dispose() override;

 protected:
  std::int32_t id_ = 0;
};

using ObjectBasePtr = std::shared_ptr<ObjectBase>;

}  // namespace cc::vyx::velisse::data
