#pragma once

#include "cc/vyx/velisse/data/PropData.h"

namespace cc::vyx::velisse::data {

// A material, described by its "sys_material" row.
class MaterialData : public PropData {
 public:
  MaterialData() { type_ = MATERIAL; }
  std::string className() const override { return "cc.vyx.velisse.data::MaterialData"; }

 protected:
  void lookUpTable() override;
};

using MaterialDataPtr = std::shared_ptr<MaterialData>;

}  // namespace cc::vyx::velisse::data
