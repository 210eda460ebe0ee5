#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/PictureSource.h"
#include "platform/display/Bitmap.h"
#include "platform/geom/Rectangle.h"

namespace cc::vyx::velisse::item {

// A picture shown as a frame of nine pieces that stretches to any size while its corners keep
// theirs: the edges and the centre are scaled, never tiled. The pieces are copied once, when
// the pixels arrive; afterwards they are only moved and scaled. A size set before then is
// applied when they are cut; a size below the corner columns or rows is never applied.
class Scale9Grid : public Item {
 public:
  using Source = PictureSource::Source;

  // Without a centre rectangle the whole picture is the centre (no fixed border). A rectangle
  // past the picture is cut to it.
  explicit Scale9Grid(Source source, std::optional<platform::Rectangle> rectangle = std::nullopt);

  std::string className() const override { return "cc.vyx.velisse.item::Scale9Grid"; }

  // The wanted size; applied now when the pieces exist and it is not below the minimum.
  void setWidth(double value) override;
  void setHeight(double value) override;

  double minWidth() const { return minWidth_; }
  double minHeight() const { return minHeight_; }
  bool cut() const { return cut_; }
  // How many times pieces were copied out of a picture.
  int cuts() const { return cuts_; }
  // Top-left to bottom-right, row by row; null where a piece has no area.
  const std::array<platform::BitmapPtr, 9>& pieces() const { return pieces_; }

  // The view's dispose (the pieces go with the children); the cache use goes back and a decode
  // is cancelled.
  void dispose() override;

 private:
  void cutPieces(const platform::BitmapDataPtr& pixels);
  void applyWidth(double value);
  void applyHeight(double value);

  PictureSource source_;
  std::optional<platform::Rectangle> rectangle_;
  std::array<platform::BitmapPtr, 9> pieces_{};
  // Picture size and the centre's edges in it.
  double pictureWidth_ = 0;
  double pictureHeight_ = 0;
  double left_ = 0;
  double top_ = 0;
  double right_ = 0;
  double bottom_ = 0;
  double minWidth_ = 0;
  double minHeight_ = 0;
  double frameWidth_ = 0;
  double frameHeight_ = 0;
  double wantedWidth_ = 0;
  double wantedHeight_ = 0;
  bool cut_ = false;
  int cuts_ = 0;
  bool constructing_ = true;
};

using Scale9GridPtr = std::shared_ptr<Scale9Grid>;

}  // namespace cc::vyx::velisse::item
