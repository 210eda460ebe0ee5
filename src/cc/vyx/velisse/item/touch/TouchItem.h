#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/TouchData.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "platform/geom/Point.h"

namespace cc::vyx::velisse::item {

// One touch zone of the girl: its polygon drawn translucent in a colour of its own. Its shape is
// where the zone is touched, shown or not.
class TouchItem : public Item {
 public:
  static constexpr double ALPHA = 0.2;

  TouchItem() = default;
  std::string className() const override { return "cc.vyx.velisse.item::TouchItem"; }

  const data::TouchDataPtr& touchData() const { return touchData_; }
  // Stores the zone and draws it.
  void setTouchData(data::TouchDataPtr value);
  // Draws the polygon again, in a new colour. The display list's own drawing keeps its name.
  using Item::render;
  void render();
  // The colour of the last drawing (RGB).
  std::uint32_t colour() const { return colour_; }

  // The polygon of a zone's numbers, y measured up from the bottom of a stage `stageHeight`
  // high, in the order it is drawn (last pair first); nothing unless the numbers are pairs of
  // finite numbers making at least three points.
  static std::optional<std::vector<platform::Point>> outline(const std::vector<std::string>& area,
                                                             double stageHeight);

  // A field of the touch tables as a number; an empty field or anything else is none.
  static std::optional<double> number(const std::string& text);

  void dispose() override;

 private:
  data::TouchDataPtr touchData_;
  std::uint32_t colour_ = 0;
};

using TouchItemPtr = std::shared_ptr<TouchItem>;

}  // namespace cc::vyx::velisse::item
