#include "cc/vyx/velisse/item/kit/EquipItem.h"

#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double WIDTH = 188;
constexpr double HEIGHT = 145;
constexpr double STAR_SCALE = 0.85;
constexpr const char* EMPTY_FRAME = "ui/item/item_box_6.png";

}  // namespace

EquipItem::EquipItem() {
  setSize(WIDTH, HEIGHT);
}

void EquipItem::init() {
  Item::init();
  // Its parts are pictures that take no taps of their own, and the stage's hit test lets a press
  // on such a part through to whatever lies behind it. The slot takes the presses on its
  // pictures itself, as a button does, so a tap anywhere on it is the slot's.
  setMouseEnabled(true);
  setMouseChildren(false);
  frame_ = std::make_shared<Image>();
  frame_->setX(8);
  frame_->setY(5);
  addChild(frame_);
  addIcon(15);
  selection_ = PictureUtil::image("ui/item/select_2.png");
  selection_->setVisible(false);
  addChild(selection_);
  stars_ = std::make_shared<StarItem>();
  stars_->setScaleX(STAR_SCALE);
  stars_->setScaleY(STAR_SCALE);
  stars_->setX(10);
  stars_->setY(HEIGHT - 8 - 34 * STAR_SCALE);
  addChild(stars_);
  level_ = std::make_shared<LvItem>();
  level_->setX(15);
  level_->setY(40);
  level_->setRotation(-45);
  level_->setVisible(false);
  addChild(level_);
  drawEntry();
  setChecked(checked_);
}

void EquipItem::setChecked(bool value) {
  checked_ = value;
  if (!selection_) return;
  selection_->setVisible(value);
  // Grown about the middle of the cell.
  double sx = value ? 1.1 : 1, sy = value ? 1.05 : 1;
  selection_->setScaleX(sx);
  selection_->setScaleY(sy);
  selection_->setX(WIDTH / 2 * (1 - sx));
  selection_->setY(HEIGHT / 2 * (1 - sy));
}

void EquipItem::redraw(const std::string& key) {
  bool all = key.empty();
  const auto& prop = *this->prop();
  auto* equip = dynamic_cast<const data::EquipData*>(&prop);
  if (all || key == "back") showFrame(PictureUtil::propFrame(prop));
  if (all || key == "level") {
    level_->setVisible(equip != nullptr);
    if (equip) level_->setValue(std::to_string(equip->level()));
  }
  ++iconLoads_;
  showIcon(PictureUtil::propIcon(prop));
  if (all || key == "star") stars_->setStar(prop.star());
}

void EquipItem::showFrame(const std::string& path) {
  if (path == framePath_) return;
  framePath_ = path;
  frame_->setSource(PictureUtil::asset(path, true));
}

void EquipItem::showEmpty() {
  showFrame(EMPTY_FRAME);
  hideIcon();
  stars_->setStar(0);
  level_->setVisible(false);
}

}  // namespace cc::vyx::velisse::item
