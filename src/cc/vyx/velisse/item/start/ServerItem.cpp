/*
 * Draws a server's name on the left and its state word on the right of a box. Both texts are
 * filled before they are placed, since their widths decide their positions.
 */
#include "cc/vyx/velisse/item/start/ServerItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* BACK = "ui/item/item_box_1.png";
constexpr double NAME_CENTRE_X = 95;
constexpr double STATE_RIGHT_MARGIN = 20;

}  // namespace

ServerItem::ServerItem(data::ServerDataPtr data) : server_(std::move(data)) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

void ServerItem::init() {
  Item::init();
  setMouseEnabled(true);
  back_ = std::make_shared<Image>(utils::AssetFile(Common::getPath(BACK)));
  // The cell itself takes the taps, not the box picture in it.
  back_->setMouseEnabled(false);
  addChild(back_);

  name_ = std::make_shared<Text>();
  name_->setType(Text::TEXT_LABEL_CENTER);
  name_->setSize(45);
  name_->setColor(NAME_COLOR);
  name_->setBColor(NAME_OUTLINE);
  // A null server gives an empty name.
  name_->setText(server_ ? server_->name : "");
  name_->setX(NAME_CENTRE_X - name_->width() / 2);
  name_->setY((HEIGHT - name_->height()) / 2);
  addChild(name_);

  state_ = std::make_shared<Text>();
  state_->setType(Text::TEXT_LABEL_CENTER);
  state_->setSize(24);
  Common::getServarState(state_, server_);
  // Aligned by its right edge, which stays at 230 however long the word is.
  state_->setX(WIDTH - STATE_RIGHT_MARGIN - state_->width());
  state_->setY((HEIGHT - state_->height()) / 2);
  addChild(state_);
}

}  // namespace cc::vyx::velisse::item
