#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/NeedData.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/CGItem.h"
#include "cc/vyx/velisse/item/kit/ExpBarItem.h"
#include "cc/vyx/velisse/item/kit/HitItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/MultiBarItem.h"
#include "cc/vyx/velisse/item/kit/PercentItem.h"
#include "cc/vyx/velisse/item/kit/PercentTxtItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::item {

// The steps of a job under way. Every reply is one step the server decided: the popup books it
// at once (the step's reward into the bag, the girl's tiredness, the step's cost out of the bag)
// and then plays it as one sequence: a pending story, the cost chips flying to the top bar, the
// won or lost movie with its stamp and streak badge, the progress and assessment bars, and the
// streak or lost story. Between steps it offers Continue and, after a lost step, the paid retry
// (Angel). The last step hands over to the contest show or the job result. While a step plays
// the close, Continue and Angel buttons ignore presses.
class AlertWorkingItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 715;
  static constexpr std::int32_t NEED_FLAGS = 59;
  static constexpr std::int32_t CONTEST_TYPE = 6;

  AlertWorkingItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkingItem"; }

  // A retry's reply (CHANGE_FAIL_JOB_KEY) or a step's (anything else).
  void readDatas(int cmd, const platform::Value& data) override;
  // The job record: buttons hidden, the job's scene, the step's sequence built and started.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  void run(int interval = 0) override;
  void dispose() override;

  void onClickContinue();
  void onClickAngel();
  void onClickClose();

  // How each kind of cost chip flies: energy, cash and gold from their counters at y 85 up to
  // y 55, then the counter's key; the other currencies from the gold counter at y 105, without
  // a key; chips of no record (other energies, experience, goods) fade in and out where they
  // stand in the popup, at a height drawn in a 200 band (`otherY`, on the stage).
  static action::ChipSteps::FlightTable costFlights(double otherX, double otherY);
  // A retry's cost: one currency per pair of "change_result" after its first field; a pair
  // that is incomplete, of a type outside 1 to 5 or of an amount of 0 or less costs nothing.
  static data::NeedDataPtr retryNeed(const std::string& changeResult);
  // The first field of "change_result": the retries a job allows (0 when it is no number).
  static std::int32_t retryLimit(const std::string& changeResult);
  // trunc(100 * part / whole), 0 for a whole of 0 or less, at most 100.
  static std::int32_t percentOf(std::int32_t part, std::int32_t whole);

  bool retrying() const { return retry_; }
  bool presenting() const { return queue() != nullptr; }
  std::int32_t previousRate() const { return previous_; }
  const TextPtr& title() const { return title_; }
  const CGItemPtr& movie() const { return cg_; }
  const ImagePtr& stamp() const { return stamp_; }
  const std::shared_ptr<HitItem>& badge() const { return hit_; }
  const std::shared_ptr<PercentTxtItem>& progressText() const { return progress_; }
  const ExpBarItemPtr& progressBar() const { return progressBar_; }
  const TextPtr& plusOne() const { return plusOne_; }
  const std::shared_ptr<PercentItem>& assessment() const { return assess_; }
  const MultiBarItemPtr& assessmentBar() const { return assessBar_; }
  const TextPtr& changeText() const { return change_; }
  const std::shared_ptr<Button>& continueButton() const { return continue_; }
  const std::shared_ptr<Button>& angelButton() const { return angel_; }
  const std::shared_ptr<Button>& closeButton() const { return close_; }
  // What the shown progress and assessment say ("3/5", "40").
  const std::string& progressShown() const { return progressShown_; }
  std::int32_t assessmentShown() const { return assessShown_; }
  // The movie asked for last ("" for none).
  const std::string& movieShown() const { return movieShown_; }

 protected:
  void init() override;

 private:
  void addFrame();
  // The name of the job under way; read at the opening and again when another job's step comes.
  void setTitle();
  void addRows();
  void addButtons();
  void playMusic();

  vorn::utils::opers::OperPtr getStartStoryOper();
  vorn::utils::opers::OperPtr getNeedOper();
  vorn::utils::opers::OperPtr getActionOper();
  vorn::utils::opers::OperPtr getRewardOper();
  vorn::utils::opers::OperPtr getStoryOper();
  void setCG(bool won);
  void setProgress(std::int32_t steps, std::int32_t maxSteps);
  void setAssessment(std::int32_t percent);
  // The sequence cut short: chips taken off, their keys sent.
  void endQueue();
  void toEnd();
  void setButton();
  bool contestJob() const;
  bool lastStep() const;
  // The contest is due and this is another job: Continue and Angel start the contest.
  bool divertToContest() const;
  std::string jobCell(const char* column) const;

  bool retry_ = false;
  std::int32_t titled_ = 0;
  std::int32_t previous_ = 0;
  action::ChipSteps::Flights flights_;
  TextPtr title_;
  CGItemPtr cg_;
  ImagePtr stamp_;
  std::shared_ptr<HitItem> hit_;
  std::shared_ptr<PercentTxtItem> progress_;
  ExpBarItemPtr progressBar_;
  TextPtr plusOne_;
  std::shared_ptr<PercentItem> assess_;
  MultiBarItemPtr assessBar_;
  TextPtr change_;
  std::shared_ptr<Button> continue_;
  std::shared_ptr<Button> angel_;
  std::shared_ptr<Button> close_;
  std::string progressShown_ = "0/0";
  std::int32_t assessShown_ = 0;
  std::string movieShown_;
};

using AlertWorkingItemPtr = std::shared_ptr<AlertWorkingItem>;

}  // namespace cc::vyx::velisse::item
