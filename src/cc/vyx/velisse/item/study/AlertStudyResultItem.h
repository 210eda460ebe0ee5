#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/AbilityData.h"
#include "cc/vyx/velisse/data/ExpData.h"
#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/data/StudyData.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/CGItem.h"
#include "cc/vyx/velisse/item/kit/ExpBarItem.h"
#include "cc/vyx/velisse/item/kit/ExpItem.h"
#include "cc/vyx/velisse/item/kit/HitItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PercentItem.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::item {

// The result of a study attempt and of a paid retry. Each reply is booked at once (the price
// out of the bag, the gains in, the course line and the study state moved on) and then
// presented: the price flies off to the top bar, the won or lost movie plays under its stamp,
// a streak shows its badge, the ability and course bars fill to their new values and gained
// goods pop up. Then Continue studies the same course again and, after a lost attempt, Angel
// offers the paid retry that turns it into a win; streaks of 3, 6 and 10 play the course's
// streak story over the result. One popup serves every attempt until it is closed; its buttons
// do nothing while a presentation runs.
class AlertStudyResultItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 662;
  static constexpr double MOVIE_X = (WIDTH - CGItem::WIDTH) / 2;
  static constexpr double MOVIE_Y = 50;
  // Where the retry slides the movie frame out to.
  static constexpr double MOVIE_OUT_X = 300;
  static constexpr double STAMP_X = 420;
  static constexpr double STAMP_Y = 60;
  static constexpr double ABILITY_Y = 455;
  static constexpr double COURSE_Y = 510;
  static constexpr double CHIP_X = 30;
  static constexpr double BAR_X = 240;
  static constexpr double GAIN_X = 420;
  static constexpr double BUTTONS_Y = 575;
  static constexpr double BUTTON_WIDTH = 160;

  AlertStudyResultItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertStudyResultItem"; }

  // STUDY_KEY and CHANGE_FAIL_STUDY_KEY replies; others are ignored.
  void readDatas(int cmd, const platform::Value& data) override;
  void run(int interval = 0) override;
  void dispose() override;

  bool presenting() const { return queue() != nullptr; }
  bool retry() const { return retry_; }

  // The steps of the presentation, as they are built for the reply being shown; each null when
  // it yields nothing. They book nothing but the price: buildCosts takes it out of the bag.
  vorn::utils::opers::OperPtr buildCosts(std::int32_t courseId);
  vorn::utils::opers::OperPtr buildOutcome(std::int32_t courseId);
  vorn::utils::opers::OperPtr buildGains(const data::StudyDataPtr& line);

  // How the price of an attempt flies: the currencies and energy at their top-bar counters (the
  // three without a counter at the gold one, lower, and unannounced), the rest in the middle.
  static action::ChipSteps::FlightTable costFlights();
  // Gained goods: near the middle, rising away.
  static action::ChipSteps::FlightTable goodsFlights();
  // The won or lost movie of a course; "" for none.
  static std::string moviePath(std::int32_t courseId, bool won);
  // The streak story a course plays after the streak's win; "" for none.
  static std::string streakStory(std::int32_t courseId, std::int32_t winCount);

  const CGItemPtr& movie() const { return movie_; }
  const ImagePtr& stamp() const { return stamp_; }
  const std::shared_ptr<HitItem>& badge() const { return badge_; }
  const std::shared_ptr<IconStateItem>& abilityChip() const { return abilityChip_; }
  const ExpBarItemPtr& abilityBar() const { return abilityBar_; }
  const std::shared_ptr<PercentItem>& courseChip() const { return courseChip_; }
  const ExpBarItemPtr& courseBar() const { return courseBar_; }
  const std::shared_ptr<ExpItem>& abilityGain() const { return abilityGain_; }
  const std::shared_ptr<ExpItem>& courseGain() const { return courseGain_; }
  const ButtonPtr& closeButton() const { return close_; }
  const ButtonPtr& continueButton() const { return continue_; }
  const ButtonPtr& angelButton() const { return angel_; }

 protected:
  void init() override;

 private:
  void build();
  void buttons();
  ButtonPtr button(const std::string& picture, double x, void (AlertStudyResultItem::*tap)());
  void showButtons();
  void present();
  void endPresentation();
  // A presentation cut short by a new reply: its chips leave and their keys are sent.
  void stopPresentation();
  void tapClose();
  void tapContinue();
  void tapAngel();
  void showMovie(const std::string& path);
  void abilitySteps(action::ChipSteps::Steps& steps, const data::ExpDataPtr& gain,
                    const data::AbilityDataPtr& ability);

  bool retry_ = false;
  action::ChipSteps::Flights costs_;
  action::ChipSteps::Flights goods_;
  CGItemPtr movie_;
  ImagePtr stamp_;
  std::shared_ptr<HitItem> badge_;
  std::shared_ptr<IconStateItem> abilityChip_;
  ExpBarItemPtr abilityBar_;
  std::shared_ptr<PercentItem> courseChip_;
  ExpBarItemPtr courseBar_;
  std::shared_ptr<ExpItem> abilityGain_;
  std::shared_ptr<ExpItem> courseGain_;
  ButtonPtr close_;
  ButtonPtr continue_;
  ButtonPtr angel_;
};

using AlertStudyResultItemPtr = std::shared_ptr<AlertStudyResultItem>;

}  // namespace cc::vyx::velisse::item
