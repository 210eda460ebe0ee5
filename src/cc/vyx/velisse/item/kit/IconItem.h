#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The chip of every cost and reward list: an icon scaled to 50 px on its longer side and an
// outlined value text after it. 60 wide, then 60 + the rendered text. Setters before the build
// only remember; `data` holds the record the chip stands for (never read here).
class IconItem : public Item {
 public:
  IconItem();

  std::string className() const override { return "cc.vyx.velisse.item::IconItem"; }

  const std::string& icon() const { return icon_; }
  // An asset path; empty changes nothing, and the path shown is not loaded again.
  void setIcon(const std::string& path);
  // Empty, or the text shown, changes nothing.
  void setValue(const std::string& text);
  // Each call redraws.
  void setColor(std::uint32_t rgb);
  void setBColor(std::int64_t rgb);

  // Null before the build.
  const TextPtr& text() const { return text_; }
  const ImagePtr& picture() const { return picture_; }

 protected:
  IconItem(double size, std::uint32_t color, std::int64_t bColor);

  void init() override;
  void show();
  // The text to show; nothing keeps the one shown.
  virtual std::optional<std::string> shownValue() const;

 private:
  std::string icon_;
  std::string value_;
  double size_;
  std::uint32_t color_;
  std::int64_t bColor_;
  TextPtr text_;
  ImagePtr picture_;
};

using IconItemPtr = std::shared_ptr<IconItem>;

}  // namespace cc::vyx::velisse::item
