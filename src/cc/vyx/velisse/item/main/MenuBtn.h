#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/main/MeunButton.h"

namespace cc::vyx::velisse::item {

// One function of the menu: a 116 x 130 cell that takes taps over its whole area, its `id` the
// function's id, with the function's picture centred in the cell once it has loaded.
class MenuBtn : public MeunButton {
 public:
  static constexpr int WIDTH = 116;
  static constexpr int HEIGHT = 130;

  MenuBtn();

  std::string className() const override { return "cc.vyx.velisse.item::MenuBtn"; }

  const std::string& icon() const { return icon_; }
  // A path with "{lang}"; the path shown already changes nothing.
  void setIcon(const std::string& path) override;
  const ImagePtr& picture() const { return picture_; }

 private:
  void centre();

  std::string icon_;
  ImagePtr picture_;
  bool centred_ = false;
};

using MenuBtnPtr = std::shared_ptr<MenuBtn>;

}  // namespace cc::vyx::velisse::item
