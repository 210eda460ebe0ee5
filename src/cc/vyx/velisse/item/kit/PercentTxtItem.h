#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"

namespace cc::vyx::velisse::item {

// A label picture followed by a digit-sheet text (such as a fraction of steps); the number moves
// behind the label when the label arrives. 85 + 18 per character wide.
class PercentTxtItem : public Item {
 public:
  explicit PercentTxtItem(std::string name = "num");

  std::string className() const override { return "cc.vyx.velisse.item::PercentTxtItem"; }

  // The label's asset path; empty changes nothing.
  void setType(const std::string& path);
  // The text it shows is ignored.
  void setValue(const std::string& text);

  const ImagePtr& label() const { return label_; }
  const NumberItemPtr& number() const { return number_; }

 protected:
  void init() override;
  // Shows `drawn` (once built) with the width the text asks for.
  void show(const std::string& drawn, double width);

 private:
  std::string name_;
  std::string type_;
  std::optional<std::string> value_;
  std::optional<std::string> drawn_;
  ImagePtr label_;
  NumberItemPtr number_;
};

}  // namespace cc::vyx::velisse::item
