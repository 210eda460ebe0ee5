#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "platform/display/BitmapData.h"

namespace cc::vyx::velisse::item {

// A number composed from a digit sheet "ui/item/" + name + ".png": cells of w x h read row by
// row, the ten digits and then the given symbols. The sheet is cut once per widget; each new
// value recomposes one picture from the cells. A space, and any character the sheet has no cell
// for, draws a blank cell. The width is w x the value's length from the moment it is set, drawn
// or not (a missing sheet draws nothing).
class NumberItem : public Item {
 public:
  NumberItem(std::string name, int w, int h, std::vector<std::string> symbols = {});

  std::string className() const override { return "cc.vyx.velisse.item::NumberItem"; }

  // The digit sheet's name.
  const std::string& sheet() const { return name_; }
  const std::optional<std::string>& value() const { return value_; }
  // The text it has is ignored.
  void setValue(const std::string& text);

  // The width the value asks for (0 before any value), not what is drawn.
  double width() const override { return reportedWidth_; }

  bool cut() const { return !cells_.empty(); }
  // The composed picture (nothing before the first composition) and how many were composed.
  const ImagePtr& picture() const { return picture_; }
  int compositions() const { return compositions_; }

  void dispose() override;

 protected:
  void init() override;

 private:
  void readSheet();
  void cutSheet();
  void compose();

  std::string name_;
  int w_;
  int h_;
  std::vector<std::string> symbols_;
  std::map<std::string, platform::BitmapDataPtr> cells_;
  platform::BitmapDataPtr blank_;
  std::optional<std::string> value_;
  double reportedWidth_ = 0;
  ImagePtr picture_;
  ImagePtr sheet_;
  int compositions_ = 0;
};

using NumberItemPtr = std::shared_ptr<NumberItem>;

}  // namespace cc::vyx::velisse::item
