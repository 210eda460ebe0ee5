#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"

namespace cc::vyx::velisse::item {

// The picture-row chips: an icon, a label picture (`type`), in some an arrow, then the value.
// The pictures show at their own size; every time one of them completes, the row is laid out
// again from the left (a picture without a source is 0 wide). The width comes from the value
// when it is set and the pictures remembered then, never from the pictures' real sizes.
class IconRowItem : public Item {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::IconRowItem"; }

  // Asset paths; empty changes nothing.
  void setIcon(const std::string& path);
  void setType(const std::string& path);
  const std::string& iconPath() const { return iconPath_; }
  const std::string& typePath() const { return typePath_; }

  double width() const override { return reportedWidth_; }

  const ImagePtr& iconPicture() const { return icon_; }
  const ImagePtr& label() const { return label_; }
  const ImagePtr& arrow() const { return arrow_; }
  const platform::DisplayObjectPtr& valueView() const { return value_; }
  // The number of a digit-sheet row; null for a text row or before the build.
  const NumberItemPtr& number() const { return number_; }

 protected:
  struct Places {
    double iconY = 0;
    bool arrow = false;
    double valueX = 120;
    double valueY = 10;
    // The digit sheet of a number value and its symbols.
    std::string sheet = "num";
    std::vector<std::string> symbols;
  };
  explicit IconRowItem(Places places);

  void init() override;
  // The value's view, made by the build: by default a number from the row's sheet.
  virtual platform::DisplayObjectPtr makeValue();
  // Shows the text in the number (now or at the build) and sets the width.
  void showNumber(const std::string& text, double width);
  // How many of the icon and label paths are remembered now.
  int pictures() const { return int(!iconPath_.empty()) + int(!typePath_.empty()); }
  void setReportedWidth(double w) { reportedWidth_ = w; }

 private:
  void layout();

  Places places_;
  std::string iconPath_;
  std::string typePath_;
  ImagePtr icon_;
  ImagePtr label_;
  ImagePtr arrow_;
  platform::DisplayObjectPtr value_;
  NumberItemPtr number_;
  std::optional<std::string> numberText_;
  double reportedWidth_ = 120;
};

}  // namespace cc::vyx::velisse::item
