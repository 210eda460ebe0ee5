/*
 * Ties a cell to the entry it shows. setProp moves the observation over, and the new entry's
 * notification comes back through update, which hands its key to the subclass's redraw. Notices
 * are ignored until the icon exists, so a subclass has to call addIcon while building and finish
 * with drawEntry, which catches up on an entry set earlier.
 */
#include "cc/vyx/velisse/item/kit/PropCellItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double WINDOW_X = 18;
constexpr double WINDOW_W = 144;
constexpr double WINDOW_H = 105;
constexpr double WINDOW_CORNER = 30;

}  // namespace

void PropCellItem::addIcon(double windowY) {
  windowY_ = windowY;
  auto window = PictureUtil::window(WINDOW_X, windowY, WINDOW_W, WINDOW_H, WINDOW_CORNER);
  addChild(window);
  icon_ = std::make_shared<Image>();
  icon_->setMask(window);
  icon_->setVisible(false);
  icon_->addEventListener("complete", guardedListener([this](platform::Event&) {
                            PictureUtil::centreIn(*icon_, icon_->width(), icon_->height(), WINDOW_X,
                                                  windowY_, WINDOW_W, WINDOW_H);
                            icon_->setVisible(true);
                          }));
  addChild(icon_);
}

void PropCellItem::showIcon(const std::string& path) {
  if (path == iconPath_) return;
  iconPath_ = path;
  // Hidden before the source is set, so a picture that completes at once can still turn itself
  // visible.
  icon_->setVisible(false);
  icon_->setSource(PictureUtil::asset(path));
}

void PropCellItem::hideIcon() {
  // Forgotten, so that showIcon does not return early when the same path comes next.
  iconPath_.clear();
  if (icon_) icon_->setVisible(false);
}

void PropCellItem::setProp(const data::PropDataPtr& prop) {
  if (prop == prop_) return;
  auto observer = std::dynamic_pointer_cast<vorn::utils::Observer>(self());
  if (prop_) prop_->remove(observer);
  prop_ = prop;
  if (!prop_) {
    if (icon_) showEmpty();
    return;
  }
  prop_->add(observer);
  // Sent after the add, so this cell is among those told.
  prop_->notifyObservers();
}

void PropCellItem::setData(const platform::Value& value) {
  setProp(value.as<data::PropData>());
}

void PropCellItem::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                          const platform::Value& key) {
  if (!prop_ || observable.get() != prop_.get() || !icon_) return;
  redraw(key.toString());
}

void PropCellItem::drawEntry() {
  if (prop_)
    redraw("");
  else
    showEmpty();
}

void PropCellItem::dispose() {
  if (disposeed()) return;
  // Keeps the cell alive until the base's dispose has returned.
  auto hold = self();
  if (prop_) prop_->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(hold));
  prop_.reset();
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
