#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/study/StudyTypeItem.h"

namespace cc::vyx::velisse::item {

// The study chooser: one card per study line of the role, three to a row. A tap on a card
// starts an attempt at that course with the first girl, its start story to play first; while
// the contest is open the cards take no attempt.
class AlertStudyItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 505;
  static constexpr double GRID_X = 30;
  static constexpr double GRID_Y = 80;
  static constexpr double STEP_X = 166;
  static constexpr double STEP_Y = 205;
  static constexpr int ROW_LENGTH = 3;

  AlertStudyItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertStudyItem"; }

  const std::vector<StudyTypeItemPtr>& cards() const { return cards_; }
  const ButtonPtr& closeButton() const { return close_; }

  // The streak a card of that ability shows: the study's streak when the last attempt, at that
  // ability, was won and the streak is 2 to 9; else 0.
  static std::int32_t streakFor(std::int32_t type);
  // What a tap on the card does.
  static void study(const StudyTypeItem& card);

 protected:
  void init() override;

 private:
  void frame();

  std::vector<StudyTypeItemPtr> cards_;
  ButtonPtr close_;
};

using AlertStudyItemPtr = std::shared_ptr<AlertStudyItem>;

}  // namespace cc::vyx::velisse::item
