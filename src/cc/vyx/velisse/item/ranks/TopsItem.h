#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One line of the talent leaderboard on its bar: the place, the girl's name and the ranked
// value, centred in three columns, in one of two colour schemes. A line without data (or with
// rank 0) shows "-", and "--" for a missing name or a value of 0. Its labels are made when it
// first reaches the stage and only retyped when the data changes, so moving the line lays out
// no text.
class TopsItem : public Item {
 public:
  static constexpr int WIDTH = 439;
  static constexpr int HEIGHT = 55;
  static constexpr const char* BAR = "ui/item/item_bar_4.png";
  // The columns' centres: place, name, value.
  static constexpr std::array<double, 3> COLUMNS = {60, 210, 370};
  static constexpr double TEXT_SIZE = 24;
  // Scheme 0 cream, scheme 1 mint, both outlined alike.
  static constexpr std::uint32_t CREAM = 0xFFEBC5;
  static constexpr std::uint32_t MINT = 0xC5FFEB;
  static constexpr std::uint32_t OUTLINE = 0x4D4545;

  // `line`: a ranking line (an object), or anything else for a line without data.
  explicit TopsItem(const data::Json& line = nullptr);

  std::string className() const override { return "cc.vyx.velisse.item::TopsItem"; }

  const data::Json& line() const { return line_; }
  bool hasLine() const { return line_.is_object(); }
  // Shown again once the line is on the stage.
  void setLine(const data::Json& line);
  // The same from a Value holding a JSON object (anything else: no data).
  void setData(const platform::Value& value) override;

  int colorType() const { return colorType_; }
  // 0 cream, anything else mint; the labels take it at once when they exist.
  void setColorType(int type);

  // What the three labels show for a line.
  static std::string placeText(const data::Json& line);
  static std::string nameText(const data::Json& line);
  static std::string valueText(const data::Json& line);
  // 45 less 3 per digit of the place; a number sits 2 per digit lower ("-" does not).
  static double placeSize(const data::Json& line);
  static double placeDrop(const data::Json& line);

  const ImagePtr& bar() const { return bar_; }
  const TextPtr& place() const { return place_; }
  const TextPtr& name() const { return name_; }
  const TextPtr& value() const { return value_; }

 protected:
  void init() override;

 private:
  TextPtr label();
  void show();
  void colour();
  void centre(const TextPtr& text, int column, double drop) const;

  data::Json line_;
  int colorType_ = 0;
  ImagePtr bar_;
  TextPtr place_;
  TextPtr name_;
  TextPtr value_;
};

using TopsItemPtr = std::shared_ptr<TopsItem>;

}  // namespace cc::vyx::velisse::item
