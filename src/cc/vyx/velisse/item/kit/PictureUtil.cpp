/*
 * Makes asset paths and pictures and does the layout arithmetic for widgets, keeping no state
 * between calls. Paths go through asset, which maps them with Common::getPath and fetches the
 * cache entry; image and tabArrow build on it, while propFrame and propIcon only return path
 * strings to hand to it. The other helpers measure, scale or place views, and whenShown puts such
 * work off until a picture has its size.
 */
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

#include <algorithm>
#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/Shape.h"
#include "vorn/display/IApp.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double ART_WIDTH = 640;
constexpr double ART_HEIGHT = 960;

}  // namespace

utils::AssetDataPtr PictureUtil::asset(const std::string& path, bool isAsync) {
  return utils::AssetFile(Common::getPath(path), isAsync);
}

ImagePtr PictureUtil::image(const std::string& path, bool isAsync, double x, double y) {
  auto picture = std::make_shared<Image>(asset(path, isAsync));
  picture->setX(x);
  picture->setY(y);
  return picture;
}

double PictureUtil::stageWidth() {
  auto app = vorn::system::System::app();
  return app ? app->width() : ART_WIDTH;
}

double PictureUtil::stageHeight() {
  auto app = vorn::system::System::app();
  return app ? app->height() : ART_HEIGHT;
}

std::string PictureUtil::propFrame(const data::PropData& prop) {
  if (const auto* equip = dynamic_cast<const data::EquipData*>(&prop)) {
    int etype = equip->etype();
    // Slot type 1 gives item_box_14.png and 4 gives item_box_17.png; a value outside 1 to 4 takes
    // the plain frame.
    if (etype >= 1 && etype <= 4) return "ui/item/item_box_1" + std::to_string(3 + etype) + ".png";
  }
  return "ui/item/item_box_11.png";
}

std::string PictureUtil::propIcon(const data::PropData& prop) {
  const char* table = data::PropData::tableOf(prop.type());
  if (!table) table = "";
  return "ui/icon/" + Common::getConfigValue(table, std::to_string(prop.id()), "icon_id") + ".png";
}

void PictureUtil::centreIn(platform::DisplayObject& picture, double pictureWidth,
                           double pictureHeight, double x, double y, double w, double h) {
  // In a window 144 wide, a picture of 101 moves in by 43 >> 1 = 21, and one of 189 by -45 >> 1 =
  // -23, so it hangs over both sides.
  picture.setX(x + halfDown(w - pictureWidth));
  picture.setY(y + halfDown(h - pictureHeight));
}

std::int32_t PictureUtil::wholeValue(const platform::Value& value) {
  double v = value.toNumber();
  // 12.9 gives 12 and -3.7 gives -3; infinities become 0 as NaN does.
  return std::isfinite(v) ? static_cast<std::int32_t>(std::trunc(v)) : 0;
}

void PictureUtil::fitLongerSide(Image& picture, double side) {
  auto longer = static_cast<long long>(std::max(picture.width(), picture.height()));
  // A picture without a size yet keeps its scale, which also avoids dividing by zero.
  if (longer <= 0) return;
  double scale = side / double(longer);
  picture.setScaleX(scale);
  picture.setScaleY(scale);
}

ImagePtr PictureUtil::tabArrow(double x, bool mirrored) {
  auto arrow = image("ui/item/select_4.png", false, x, 80);
  arrow->setScaleX(mirrored ? -0.6 : 0.6);
  arrow->setScaleY(0.6);
  return arrow;
}

// The picture keeps `place` inside its listener, so a shared pointer to the picture captured there
// would keep it alive.
void PictureUtil::whenShown(const ImagePtr& picture, std::function<void()> place) {
  if (!picture || !place) return;
  // The picture holds the listener; it calls nothing once the picture has gone.
  picture->addEventListener("complete",
                            platform::makeListener([place](platform::Event&) { place(); }));
  // Covers a picture that already has its size; `place` can run several times and must bear
  // repeating.
  if (picture->width() > 0) place();
}

platform::DisplayObjectPtr PictureUtil::window(double x, double y, double w, double h,
                                               double corner) {
  auto shape = std::make_shared<platform::Shape>();
  shape->graphics().beginFill(0x000000);
  shape->graphics().drawRoundRect(x, y, w, h, corner, corner);
  shape->graphics().endFill();
  return shape;
}

}  // namespace cc::vyx::velisse::item
