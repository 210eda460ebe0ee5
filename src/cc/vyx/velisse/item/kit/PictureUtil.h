#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/PropData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/utils/AssetData.h"
#include "platform/display/DisplayObject.h"

namespace cc::vyx::velisse::item {

// What the widgets share about their pictures: asset-cache entries of asset paths, the frames and
// icons of bag entries, and the logical stage size.
class PictureUtil {
 public:
  PictureUtil() = delete;

  // The cache entry of an asset path (relative to the assets folder).
  static utils::AssetDataPtr asset(const std::string& path, bool isAsync = false);
  // A picture of an asset path, at (x, y).
  static ImagePtr image(const std::string& path, bool isAsync = false, double x = 0, double y = 0);

  // The logical stage; the art's 640 x 960 before the application root exists.
  static double stageWidth();
  static double stageHeight();

  // The cell frame of a bag entry: by slot type for equipment, the plain frame otherwise.
  static std::string propFrame(const data::PropData& prop);
  // "ui/icon/" + the icon_id of the entry's row in the table of its team + ".png".
  static std::string propIcon(const data::PropData& prop);
  // Equipment, as opposed to goods and materials.
  static bool isEquip(const data::PropData& prop) { return prop.type() == data::PropData::EQUIP; }

  // A number handed to an integer property (tweens hand fractions): its whole part; 0 for NaN.
  static std::int32_t wholeValue(const platform::Value& value);

  // Half a difference taken towards minus infinity, as the art is placed.
  static int halfDown(double difference) {
    return static_cast<int>(static_cast<long long>(difference) >> 1);
  }
  // Places a picture in the middle of a window by its own size.
  static void centreIn(platform::DisplayObject& picture, double pictureWidth, double pictureHeight,
                       double x, double y, double w, double h);
  // Scales a picture uniformly so that its longer side (its integer part) is `side` px.
  static void fitLongerSide(Image& picture, double side);
  // The arrow of the girl screens' tabs, at 0.6 and y 80; mirrored left to right when asked.
  static ImagePtr tabArrow(double x, bool mirrored);
  // Runs `place` now when the picture has its size, and again each time a picture goes on show:
  // widgets are laid out by their pictures' sizes, which a picture read from its file knows
  // only once it is decoded.
  static void whenShown(const ImagePtr& picture, std::function<void()> place);
  // A rounded-corner shape (corner ellipse `corner` wide) that windows mask their icons with.
  static platform::DisplayObjectPtr window(double x, double y, double w, double h, double corner);
};

}  // namespace cc::vyx::velisse::item
