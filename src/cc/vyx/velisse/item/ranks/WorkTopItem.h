#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One line of the job leaderboard: the place, who holds it, the job ranked and its figure, in
// four centred columns. A row of a character the computer runs (player_id 0) names her; a
// player's row, and a line without a row, name the viewer's own girl. The figure is the score
// times a factor drawn for this line alone. Built once, when it first reaches the stage; it takes
// no touches.
class WorkTopItem : public Item {
 public:
  static constexpr int WIDTH = 440;
  static constexpr int HEIGHT = 60;
  // The columns' centres: place, name, job, figure.
  static constexpr std::array<double, 4> COLUMNS = {55, 165, 275, 385};
  static constexpr double TEXT_SIZE = 24;
  static constexpr std::uint32_t TEXT_COLOR = 0xFFEBC5;
  static constexpr std::uint32_t OUTLINE = 0x4D4545;
  // Who names a player's line when her girl has no name.
  static constexpr const char* DEFAULT_GIRL = "1001";

  // `row`: a rank row (an object), or anything else for a line without one.
  WorkTopItem(std::int32_t type, std::int32_t top, const data::Json& row);

  std::string className() const override { return "cc.vyx.velisse.item::WorkTopItem"; }

  std::int32_t type() const { return type_; }
  std::int32_t top() const { return top_; }
  bool hasRow() const { return row_.is_object(); }
  const data::Json& row() const { return row_; }

  // "-" for place 0, else its digits.
  static std::string placeText(std::int32_t top);
  // 45 less 5 per character of the place's text; the place sits 2 per character lower.
  static double placeSize(std::int32_t top);
  static double placeDrop(std::int32_t top);
  // The name a row shows (null: a line without one).
  static std::string nameOf(const data::Json& row);

  const TextPtr& place() const { return place_; }
  const TextPtr& name() const { return name_; }
  const TextPtr& job() const { return job_; }
  const TextPtr& figure() const { return figure_; }

 protected:
  void init() override;

 private:
  TextPtr label(const std::string& text, double size, int column, double drop = 0);

  std::int32_t type_;
  std::int32_t top_;
  data::Json row_;
  TextPtr place_;
  TextPtr name_;
  TextPtr job_;
  TextPtr figure_;
};

using WorkTopItemPtr = std::shared_ptr<WorkTopItem>;

}  // namespace cc::vyx::velisse::item
