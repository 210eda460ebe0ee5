#include "cc/vyx/velisse/item/touch/LpItem.h"

#include <string_view>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double LABEL_BAND = 50;

// The asset path without its leading assets folder: the asset lookup puts it in front itself,
// and twice would name a file that is not there.
std::string relative(std::string_view path) {
  std::string_view assets = Common::assets;
  if (path.substr(0, assets.size()) == assets) path.remove_prefix(assets.size());
  return std::string(path);
}

}  // namespace

LpItem::LpItem() {
  setSize(WIDTH, HEIGHT);
  picture_ = PictureUtil::image(relative(PICTURE), true);
  addChild(picture_);
  label_ = std::make_shared<Text>();
  label_->setType(Text::TEXT_LABEL_CENTER);
  label_->setWidth(LABEL_WIDTH);
  label_->setSize(24);
  label_->setBold(true);
  label_->setColor(0x336699);
  label_->setText("0");
  label_->setX((WIDTH - LABEL_WIDTH) / 2);
  label_->setY((LABEL_BAND - label_->height()) / 2);
  addChild(label_);
}

void LpItem::setValue(const std::string& value) {
  label_->setText(value);
}

}  // namespace cc::vyx::velisse::item
