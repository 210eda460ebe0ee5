#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/StudyData.h"
#include "cc/vyx/velisse/item/kit/HitItem.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One course of the study chooser: its ability's card, the course level, the progress toward the
// next level and the price of an attempt, with the win-streak badge when it was built with a
// streak. It observes its study line and draws itself again whenever the line is notified.
class StudyTypeItem : public Item {
 public:
  static constexpr double WIDTH = 158;
  static constexpr double HEIGHT = 186;
  static constexpr double BADGE_SCALE = 0.5;
  // Where the price chips start and how far apart they stand, and their scale.
  static constexpr double PRICE_X = 10;
  static constexpr double PRICE_Y = 135;
  static constexpr double PRICE_STEP = 60;
  static constexpr double PRICE_SCALE = 0.8;

  // `count` above 0 shows the streak badge with that count.
  StudyTypeItem(int index, data::StudyDataPtr data, std::int32_t count = 0);
  std::string className() const override { return "cc.vyx.velisse.item::StudyTypeItem"; }

  int index() const { return index_; }
  std::int32_t count() const { return count_; }
  // The line's course id, ability type and course level; 0 without a line.
  std::int32_t id() const;
  std::int32_t type() const;
  std::int32_t level() const;
  const data::StudyDataPtr& line() const { return line_; }

  // Stops observing the line held, observes the new one and notifies it, so every card of that
  // line draws itself again.
  void setLine(data::StudyDataPtr line);

  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  void dispose() override;

  // trunc(exp / nextExp x 100); 0 for a next exp of 0.
  static std::int32_t progressOf(const data::StudyData& line);
  // The price chips of a course: its currencies, each its plain amount.
  static std::vector<std::shared_ptr<IconItem>> priceOf(std::int32_t courseId);

  const ImagePtr& background() const { return background_; }
  const TextPtr& levelText() const { return level_; }
  const TextPtr& progressText() const { return progress_; }
  const std::vector<std::shared_ptr<IconItem>>& price() const { return price_; }
  // Null unless built with a streak.
  const std::shared_ptr<HitItem>& badge() const { return badge_; }

 protected:
  void init() override;

 private:
  void draw();
  std::shared_ptr<vorn::utils::Observer> asObserver();

  int index_;
  std::int32_t count_;
  data::StudyDataPtr line_;
  ImagePtr background_;
  TextPtr level_;
  TextPtr progress_;
  std::vector<std::shared_ptr<IconItem>> price_;
  std::shared_ptr<HitItem> badge_;
};

using StudyTypeItemPtr = std::shared_ptr<StudyTypeItem>;

}  // namespace cc::vyx::velisse::item
