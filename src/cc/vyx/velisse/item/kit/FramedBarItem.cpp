/*
 * Puts a coloured bar inside a frame picture and exposes its percent as a property that can be
 * read and set by name. Subclasses decide how the percent is stored: init creates the bar, then
 * calls built so they can hand over what they remembered.
 */
#include "cc/vyx/velisse/item/kit/FramedBarItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

FramedBarItem::FramedBarItem(double width, std::uint32_t color) : color_(color) {
  setSize(width, 27);
}

void FramedBarItem::init() {
  Item::init();
  addChild(PictureUtil::image("ui/item/item_exp_bar_2.png"));
  bar_ = std::make_shared<BarColorItem>(246, 7, color_, 0x516F87, true, true);
  bar_->setX(19);
  bar_->setY(10);
  bar_->addEventListener("complete", guardedListener([this](platform::Event&) {
                           // Taken over before the event goes on, so listeners find percent_ up to
                           // date.
                           percent_ = bar_->percent();
                           dispatchWithEvent("complete");
                         }));
  addChild(bar_);
  // Last, because built needs the bar in place.
  built();
}

void FramedBarItem::setToPercent(std::int32_t value) {
  if (bar_) bar_->setToPercent(value);
}

platform::Value FramedBarItem::getProperty(const std::string& name) const {
  if (name == "percent") return percent();
  return Item::getProperty(name);
}

bool FramedBarItem::setProperty(const std::string& name, const platform::Value& value) {
  if (name != "percent") return Item::setProperty(name, value);
  setPercent(PictureUtil::wholeValue(value));
  return true;
}

bool FramedBarItem::hasProperty(const std::string& name) const {
  return name == "percent" || Item::hasProperty(name);
}

}  // namespace cc::vyx::velisse::item
