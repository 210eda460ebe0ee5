#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// A card of the previous period's places: a portrait, the name, the job score, the talent score
// and, larger, the total. Each of its five texts is set on its own; an empty text, or the one it
// holds already, changes nothing. Texts set before the card reaches the stage show when it does.
class ScoreItem1 : public Item {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 130;
  static constexpr const char* FRAME = "ui/item/item_box_1.png";

  ScoreItem1();

  std::string className() const override { return "cc.vyx.velisse.item::ScoreItem1"; }

  // The portrait's "sys_npc" icon: the picture "ui/npc/" + icon + ".png".
  const std::string& icon() const { return icon_; }
  void setIcon(const std::string& value);
  const std::string& sname() const { return sname_; }
  void setSname(const std::string& value);
  const std::string& value1() const { return value1_; }
  void setValue1(const std::string& value);
  const std::string& value2() const { return value2_; }
  void setValue2(const std::string& value);
  const std::string& value() const { return value_; }
  void setValue(const std::string& value);

  const ImagePtr& portrait() const { return portrait_; }
  const TextPtr& snameText() const { return snameText_; }
  const TextPtr& value1Text() const { return value1Text_; }
  const TextPtr& value2Text() const { return value2Text_; }
  const TextPtr& valueText() const { return valueText_; }

 protected:
  void init() override;

 private:
  // Whether the text is a new one for the field (and then stores it).
  static bool take(std::string& field, const std::string& text);
  void draw();
  TextPtr label(double size, double x, double y);

  std::string icon_;
  std::string sname_;
  std::string value1_;
  std::string value2_;
  std::string value_;
  std::shared_ptr<Scale9Grid> frame_;
  ImagePtr portrait_;
  TextPtr snameText_;
  TextPtr value1Text_;
  TextPtr value2Text_;
  TextPtr valueText_;
};

using ScoreItem1Ptr = std::shared_ptr<ScoreItem1>;

}  // namespace cc::vyx::velisse::item
