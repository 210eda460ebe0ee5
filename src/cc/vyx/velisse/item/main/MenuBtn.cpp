/*
 * Makes a button cell from an empty image and a filled rectangle of the full cell size; setIcon
 * supplies the picture later. Centring happens once, by whichever comes first: the load's complete
 * event or a width already known inside the setter.
 */
#include "cc/vyx/velisse/item/main/MenuBtn.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/Shape.h"

namespace cc::vyx::velisse::item {

namespace {

platform::DisplayObjectPtr cell() {
  auto area = std::make_shared<platform::Shape>();
  area->graphics().beginFill(0x000000, 1);
  area->graphics().drawRect(0, 0, MenuBtn::WIDTH, MenuBtn::HEIGHT);
  area->graphics().endFill();
  return area;
}

}  // namespace

MenuBtn::MenuBtn() : MeunButton(std::make_shared<Image>(), cell()) {
  picture_ = std::static_pointer_cast<Image>(upState());
  setSize(WIDTH, HEIGHT);
}

void MenuBtn::setIcon(const std::string& path) {
  if (path == icon_) return;
  icon_ = path;
  // Several icons set before the first has loaded share one listener.
  if (!centred_ && !picture_->hasEventListener("complete")) {
    picture_->addEventListener("complete", guardedListener([this](platform::Event&) { centre(); }));
  }
  picture_->setSource(utils::AssetFile(Common::getPath(path)));
  // Pixels at hand show inside the setter, before anybody hears of it.
  if (picture_->width() > 0) centre();
}

void MenuBtn::centre() {
  // The setter and the event can both get here; the flag lets the first through. A 100 x 90
  // picture lands at 8, 20.
  if (centred_) return;
  centred_ = true;
  picture_->removeWithEventListener("complete");
  picture_->setX(static_cast<int>((WIDTH - picture_->width()) / 2));
  picture_->setY(static_cast<int>((HEIGHT - picture_->height()) / 2));
}

}  // namespace cc::vyx::velisse::item
