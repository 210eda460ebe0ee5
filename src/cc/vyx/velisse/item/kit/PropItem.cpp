/*
 * Draws one bag entry as a stack of views, added from the frame upwards so that later ones lie on
 * top. init builds them and ends in drawEntry; after that the base calls redraw with the key of
 * what changed. Selection and lock may be set before the build: checked_ and locked_ keep them and
 * init applies them. With expCell_ set, the lock, level and worn badge are not made and their
 * pointers stay null, so code that uses them tests for that.
 */
#include "cc/vyx/velisse/item/kit/PropItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* PLAIN_FRAME = "ui/item/item_box_11.png";

}  // namespace

PropItem::PropItem() : PropItem(false) {}

PropItem::PropItem(bool expCell) : expCell_(expCell) {
  setSize(188, 145);
  setMouseEnabled(true);
  // With the children off, a plain cell takes the mouse as one target.
  setMouseChildren(expCell);
}

void PropItem::init() {
  Item::init();
  frame_ = std::make_shared<Image>();
  frame_->setX(8);
  addChild(frame_);
  addIcon(10);
  feed_ = std::make_shared<Text>();
  feed_->setType(Text::TEXT_LABEL_CENTER);
  feed_->setSize(24);
  // Dark ink without an outline: it lies over the light icon tiles.
  feed_->setColor(0x241600);
  feed_->setY(expCell_ ? 15 : 70);
  addChild(feed_);
  stars_ = std::make_shared<StarItem>();
  stars_->setScaleX(0.85);
  stars_->setScaleY(0.85);
  stars_->setX(10);
  stars_->setY(103);
  addChild(stars_);
  if (!expCell_) {
    lock_ = std::make_shared<Image>();
    lock_->setX(142);
    lock_->setScaleX(0.85);
    lock_->setScaleY(0.85);
    addChild(lock_);
    setLocked(locked_);
    level_ = std::make_shared<LvItem>();
    level_->setRotation(-45);
    level_->setVisible(false);
    addChild(level_);
  }
  count_ = std::make_shared<NumPicItem>();
  count_->setY(101);
  count_->setVisible(false);
  addChild(count_);
  if (!expCell_) {
    worn_ = std::make_shared<EItem>();
    worn_->setX(80);
    worn_->setY(5);
    worn_->setVisible(false);
    addChild(worn_);
  }
  // Needs the views above: redraw and showEmpty use the frame, text, stars and count without
  // testing them.
  drawEntry();
  if (checked_) showSelection();
}

void PropItem::setChecked(bool value) {
  if (value == checked_) return;
  checked_ = value;
  showSelection();
}

void PropItem::showSelection() {
  // Made when first needed: most cells are never selected.
  if (!frame_ || (!selection_ && !checked_)) return;
  if (!selection_) {
    selection_ = std::make_shared<Scale9Grid>(PictureUtil::asset("ui/item/select_2.png"),
                                              platform::Rectangle{32, 30, 117, 60});
    selection_->setWidth(168);
    selection_->setHeight(128);
    // Just above the frame, so the icon and badges stay on top of the selection.
    addChildAt(selection_, getChildIndex(frame_) + 1);
  }
  bool value = checked_;
  selection_->setVisible(value);
  // Grown about the window, so it stays centred on it.
  selection_->setScaleX(value ? 1.1 : 1);
  selection_->setScaleY(value ? 1.05 : 1);
  // Across, the centre stays near 8 + 168 / 2 = 92, as 168 x 1.1 / 2 = 92.4; down, 64 becomes -3 +
  // 128 x 1.05 / 2 = 64.2.
  selection_->setX(value ? 0 : 8);
  selection_->setY(value ? -3 : 0);
}

void PropItem::setLocked(bool value) {
  // Stored before the test, so a lock asked for before the build is not lost.
  locked_ = value;
  if (!lock_) return;
  // Read when first shown: most cells never show it.
  if (value && lock_->source().index() == 0)
    lock_->setSource(PictureUtil::asset("ui/item/onlock.png"));
  lock_->setVisible(value);
}

void PropItem::redraw(const std::string& key) {
  const auto& prop = *this->prop();
  bool all = key.empty();
  // Null for an entry that is not equipment; the level and experience parts depend on it.
  auto* equip = dynamic_cast<const data::EquipData*>(&prop);
  if (level_ && (all || key == "level")) {
    // Goods and materials have no level: the badge of an earlier entry goes.
    level_->setVisible(equip != nullptr);
    if (equip) {
      level_->setValue(std::to_string(equip->level()));
      level_->setX(15);
      level_->setY(40);
    }
  }
  // A plain cell checks frame and icon on every key, whatever it names; showFrame and showIcon
  // return early when the path is unchanged.
  if (!expCell_ || all || key == "back") showFrame(PictureUtil::propFrame(prop));
  showIcon(PictureUtil::propIcon(prop));
  if (all || key == "num") {
    count_->setVisible(prop.count() != 0);
    if (prop.count() != 0) {
      count_->setValue(std::to_string(prop.count()));
      // Centres the number in the 77 px from x 95: a width of 30 gives 95 + (47 >> 1) = 118.
      count_->setX(95 + PictureUtil::halfDown(77 - count_->width()));
    }
  }
  if (all || key == "star") stars_->setStar(prop.star());
  // With isLock_ off, the entry's own lock is not followed and only outside calls to setLocked
  // count.
  if (!expCell_ && isLock_ && (all || key == "lock")) setLocked(prop.locked());
  if (worn_ && (all || key == "E"))
    worn_->setVisible(prop.state() == data::PropData::EQUIPED_STATE);
  if (all || key == "exp") {
    // A plain cell shows experience only for equipment in the free state, an experience cell for
    // equipment in any state.
    bool shown = equip && (expCell_ || prop.state() == data::PropData::FREE_STATE);
    feed_->setVisible(shown);
    if (shown) {
      feed_->setText("Exp:" + std::to_string(Common::getEquipExp(*equip)));
      // Placed after the text is set, since the width follows from it: 80 wide in a 188 cell gives
      // x 54.
      feed_->setX((width() - feed_->width()) / 2);
    }
  }
}

void PropItem::showFrame(const std::string& path) {
  if (path == framePath_) return;
  framePath_ = path;
  frame_->setSource(PictureUtil::asset(path));
}

void PropItem::showEmpty() {
  showFrame(PLAIN_FRAME);
  hideIcon();
  feed_->setText("");
  feed_->setVisible(false);
  stars_->setStar(0);
  count_->setVisible(false);
  if (level_) level_->setVisible(false);
  if (worn_) worn_->setVisible(false);
  // A lock set by hand stays on a cell that does not follow its entry's lock.
  if (isLock_) setLocked(false);
}

}  // namespace cc::vyx::velisse::item
