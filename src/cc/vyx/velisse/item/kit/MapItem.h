#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// A framed scene picture (a job's).
class MapItem : public Item {
 public:
  MapItem();

  std::string className() const override { return "cc.vyx.velisse.item::MapItem"; }

  const std::string& icon() const { return icon_; }
  // An asset path; empty or the path it has changes nothing. Shown once built.
  void setIcon(const std::string& path);

  const ImagePtr& picture() const { return picture_; }

 protected:
  void init() override;

 private:
  std::string icon_;
  ImagePtr picture_;
};

using MapItemPtr = std::shared_ptr<MapItem>;

}  // namespace cc::vyx::velisse::item
