#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One daily gift on the daily rewards' pages: its bar, its name and its rewards as chips over a
// box at the right, drawn by its state (0 claimable, 1 not yet, greyed but for the bar, 2
// claimed, with the claimed mark after the name). It takes taps and does nothing with them.
class AwordsItem : public Item {
 public:
  static constexpr int WIDTH = 491;
  static constexpr int HEIGHT = 64;
  static constexpr std::int32_t CLAIMABLE = 0;
  static constexpr std::int32_t NOT_YET = 1;
  static constexpr std::int32_t CLAIMED = 2;
  static constexpr std::uint32_t GOLD = 0xEED14A;
  static constexpr std::uint32_t BROWN = 0x522919;
  static constexpr std::uint32_t CYAN = 0x8ADFE6;
  static constexpr std::uint32_t TEAL = 0x195B76;
  static constexpr double CHIP_SCALE = 0.85;

  // `entry` is the list's {id, state}; the row writes the kind of its gift into it as `type`.
  explicit AwordsItem(data::Json entry);
  std::string className() const override { return "cc.vyx.velisse.item::AwordsItem"; }

  std::int32_t id() const { return id_; }
  // The gift's kind (1 login, 2 wins, 3 gold spent); 0 for a gift without its row.
  std::int32_t type() const { return type_; }
  std::int32_t state() const { return state_; }
  // A new state redraws the row; the state it has changes nothing.
  void setState(std::int32_t value);
  const data::Json& entry() const { return entry_; }

  // Where chip i of n stands from the row's left: 291 + g + i (150 + g), with
  // g = (200 - 180 n) / (n + 1) cut toward zero.
  static double chipX(int n, int i);
  // "item_bar_3" for a claimable gift, else "item_bar_2".
  static std::string barName(std::int32_t state);

  const ImagePtr& bar() const { return bar_; }
  // Everything but the bar: what the grey of a gift not yet claimable covers.
  const ItemPtr& content() const { return content_; }
  const TextPtr& nameText() const { return name_; }
  const std::vector<ItemPtr>& chips() const { return chips_; }
  const ImagePtr& mark() const { return mark_; }
  // How often the row was drawn.
  int draws() const { return draws_; }

 protected:
  void init() override;

 private:
  void draw();
  void showChips(std::uint32_t color, std::uint32_t outline);

  data::Json entry_;
  std::int32_t id_ = 0;
  std::int32_t type_ = 0;
  std::int32_t state_ = 0;
  ImagePtr bar_;
  ItemPtr content_;
  ImagePtr box_;
  TextPtr name_;
  std::vector<ItemPtr> chips_;
  ImagePtr mark_;
  int draws_ = 0;
};

using AwordsItemPtr = std::shared_ptr<AwordsItem>;

}  // namespace cc::vyx::velisse::item
