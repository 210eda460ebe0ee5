/*
 * Separates the size a view reports from the way it is drawn. The setters store numbers and bring
 * about a size validation, while the getters fall back to the measured size. Installing content
 * seeds the stored numbers from it while enabledAutoSize is set.
 */
#include "vorn/display/NoScale.h"

#include "vorn/utils/GeomUtil.h"

namespace vorn::display {

NoScale::NoScale(const platform::Value& skin, bool replace) {
  setContent(skin, replace);
  // Replaces Base's next-frame call with one on a 0 ms timer. It must precede invalidateSize(),
  // which uses whichever call is held at that moment.
  sizeCall = deferred([this] { vaildSize(); }, false, 0);
  invalidateSize();
}

void NoScale::setContent(const platform::Value& skin, bool replace) {
  Sprite::setContent(skin, replace);
  if (enabledAutoSize) autoSize();
}

void NoScale::autoSize() {
  auto c = content();
  if (!c) return;
  logicalWidth_ = c->getProperty("width").toNumber();
  logicalHeight_ = c->getProperty("height").toNumber();
}

double NoScale::width() const {
  // Each axis falls back alone: a stored 200 by 0 reports width 200 and the measured height, and
  // getRect() uses that pair.
  return logicalWidth_ != 0 ? logicalWidth_ : platform::DisplayObject::width();
}

double NoScale::height() const {
  return logicalHeight_ != 0 ? logicalHeight_ : platform::DisplayObject::height();
}

void NoScale::setWidth(double value) {
  if (value == logicalWidth_) return;
  logicalWidth_ = value;
  invalidateSize();
}

void NoScale::setHeight(double value) {
  if (value == logicalHeight_) return;
  logicalHeight_ = value;
  invalidateSize();
}

void NoScale::setSize(double w, double h, bool noEvent) {
  if (w == logicalWidth_ && h == logicalHeight_) return;
  logicalWidth_ = w;
  logicalHeight_ = h;
  vaildSize(noEvent);
}

platform::Rectangle NoScale::getRect(const platform::DisplayObject* space) const {
  if (!sized()) return platform::DisplayObject::getRect(space);
  return utils::GeomUtil::localRectToContent(platform::Rectangle(0, 0, width(), height()), this,
                                             space);
}

platform::Value NoScale::getProperty(const std::string& name) const {
  if (name == "enabledAutoSize") return enabledAutoSize;
  if (name == "sized") return sized();
  return Base::getProperty(name);
}

bool NoScale::setProperty(const std::string& name, const platform::Value& value) {
  if (name == "enabledAutoSize") {
    enabledAutoSize = value.toBool();
    return true;
  }
  // This value is derived from the stored size, so a write is refused here and not passed to Base.
  if (name == "sized") return false;
  return Base::setProperty(name, value);
}

bool NoScale::hasProperty(const std::string& name) const {
  return name == "enabledAutoSize" || name == "sized" || Base::hasProperty(name);
}

}  // namespace vorn::display
