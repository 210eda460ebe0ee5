#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/news/AlertNewsItem.h"
#include "platform/display/Shape.h"

namespace cc::vyx::velisse::item {

// The news that is only a picture: the row's picture cut to a rectangle with rounded corners and
// a soft white glow inside the popup's edge.
class AlertNews3Item : public AlertNewsItem {
 public:
  explicit AlertNews3Item(vorn::data::ArrayListPtr row);

  std::string className() const override { return "cc.vyx.velisse.item::AlertNews3Item"; }

  const ImagePtr& picture() const { return picture_; }
  const platform::ShapePtr& corners() const { return corners_; }

 protected:
  void build() override;

 private:
  ImagePtr picture_;
  platform::ShapePtr corners_;
};

}  // namespace cc::vyx::velisse::item
