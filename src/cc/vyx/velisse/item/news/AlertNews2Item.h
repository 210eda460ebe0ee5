#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/news/AlertNewsItem.h"

namespace cc::vyx::velisse::item {

// The picture news: a background, the row's picture and two headlines, the player's and the
// girl's names filled in.
class AlertNews2Item : public AlertNewsItem {
 public:
  explicit AlertNews2Item(vorn::data::ArrayListPtr row);

  std::string className() const override { return "cc.vyx.velisse.item::AlertNews2Item"; }

  const ImagePtr& picture() const { return picture_; }
  const TextPtr& title() const { return title_; }
  const TextPtr& subtitle() const { return subtitle_; }

 protected:
  void build() override;

 private:
  ImagePtr picture_;
  TextPtr title_;
  TextPtr subtitle_;
};

}  // namespace cc::vyx::velisse::item
