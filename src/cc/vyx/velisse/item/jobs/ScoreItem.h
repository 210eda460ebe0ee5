#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// A contestant's card in the contest show, on a frame of its own: the portrait, the name under
// it and, at the card's right edge, what the contestant scored or the place taken. It takes no
// touches. A setter ignores an empty text and the text it holds; the card draws what it holds when
// it first reaches the stage and redraws on every later change.
class ScoreItem : public Item {
 public:
  static constexpr int WIDTH = 300;
  static constexpr int HEIGHT = 117;
  static constexpr double PORTRAIT_SIDE = 76;
  static constexpr double PORTRAIT_X = 20;
  static constexpr double PORTRAIT_Y = 6;
  static constexpr double NAME_WIDTH = 124;
  static constexpr double NAME_Y = 82;
  static constexpr double VALUE_MARGIN = 16;
  static constexpr double NAME_SIZE = 24;
  static constexpr double VALUE_SIZE = 36;
  static constexpr double VALUE_Y = 34;

  ScoreItem();

  std::string className() const override { return "cc.vyx.velisse.item::ScoreItem"; }

  const std::string& icon() const { return icon_; }
  // A "sys_npc" icon id; the portrait is "ui/npc/" + id + ".png".
  void setIcon(const std::string& value);
  const std::string& sname() const { return sname_; }
  void setSname(const std::string& value);
  const std::string& value() const { return value_; }
  void setValue(const std::string& value);

  // Null until built; the portrait also until an icon is set.
  const ImagePtr& portrait() const { return portrait_; }
  const TextPtr& nameText() const { return nameText_; }
  const TextPtr& valueText() const { return valueText_; }

 protected:
  void init() override;

 private:
  static bool changes(const std::string& held, const std::string& value);
  void drawIcon();
  void drawName();
  void drawValue();

  std::string icon_;
  std::string sname_;
  std::string value_;
  ImagePtr portrait_;
  TextPtr nameText_;
  TextPtr valueText_;
  bool built_ = false;
};

using ScoreItemPtr = std::shared_ptr<ScoreItem>;

}  // namespace cc::vyx::velisse::item
