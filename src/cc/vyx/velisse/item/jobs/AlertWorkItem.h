#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/JobData.h"
#include "cc/vyx/velisse/item/jobs/WorkItem.h"
#include "cc/vyx/velisse/item/jobs/WorkTypeItem.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/SlipItem.h"
#include "cc/vyx/velisse/item/kit/TimeItem.h"

namespace cc::vyx::velisse::item {

// The job board: the job categories as tabs (as they stood at the opening), the cards of the
// selected category in a scrolling list, the countdown to the next free refresh and a close
// button. When the countdown runs out the board asks for a free refresh (at most once per
// restart period); a refresh reply replaces the offers: a paid one takes its price from the bag
// at once and flies the cash and gold chips to the top bar, while the list slides out and back
// with the new cards. The board stays open to touches while it does so.
class AlertWorkItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 950;
  static constexpr int TOP_MARGIN = 32;
  static constexpr int TAB_X = 20;
  static constexpr int TAB_Y = 125;
  static constexpr int TAB_STEP = 200;
  static constexpr int LIST_X = 192;
  static constexpr int LIST_Y = 118;
  static constexpr int LIST_WIDTH = 350;
  static constexpr int LIST_HEIGHT = 825;
  static constexpr int CARD_X = 4;
  static constexpr int CARD_GAP = 15;
  static constexpr int SLIDE_OFFSET = 100;
  static constexpr int SLIDE_MS = 200;
  static constexpr int SLIDE_PAUSE_MS = 100;
  // The restart period when "sys_role" gives none that is a number above 0.
  static constexpr std::int32_t DEFAULT_REFRESH_MS = 60000;
  static constexpr std::int32_t FREE_REFRESH = 0;

  AlertWorkItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkItem"; }

  // REFRESH_JOB_KEY replies; others are not for the board.
  void readDatas(int cmd, const platform::Value& data) override;
  // Steps the presentation under way; leaves the pump when it has ended.
  void run(int interval = 0) override;
  // Ends a presentation under way as a new reply does, then the popup's dispose.
  void dispose() override;

  // What a tab's tap does: selects the category at that place of the role's list and shows its
  // cards at once.
  void select(int index);
  int selected() const { return selected_; }
  // The selected category; null for an empty list.
  data::JobDataPtr selectedCategory() const;

  // The countdown's restart period: "job_refresh_time" of "sys_role" row "1", or
  // DEFAULT_REFRESH_MS when that is missing, no number or 0 or less.
  static std::int32_t refreshPeriod();
  // How the chips of a paid refresh fly: cash and gold fade in at their counters at y 85, hold,
  // fade out to y 55, then the landing sound and the counter's key; other currencies unseen.
  static action::ChipSteps::FlightTable refreshFlights();
  // The reply's `refresh_type`; 0 (free) when missing or no number.
  static std::int32_t refreshTypeOf(const platform::Value& data);

  const std::vector<WorkTypeItemPtr>& tabs() const { return tabs_; }
  const std::vector<WorkItemPtr>& cards() const { return cards_; }
  const SlipItemPtr& list() const { return list_; }
  const TimeItemPtr& countdown() const { return countdown_; }
  const ButtonPtr& closeButton() const { return close_; }
  bool presenting() const { return queue() != nullptr; }
  // The chips of the presentation under way (none for a free refresh).
  const action::ChipSteps::Flights& flights() const { return flights_; }

 protected:
  void init() override;

 private:
  void addFrame();
  void addTabs();
  void addCountdown();
  void showCards();
  void countdownRanOut();
  void present(std::int32_t refreshType);
  void endPresentation();

  int selected_ = 0;
  std::vector<WorkTypeItemPtr> tabs_;
  std::vector<WorkItemPtr> cards_;
  SlipItemPtr list_;
  TimeItemPtr countdown_;
  ButtonPtr close_;
  action::ChipSteps::Flights flights_;
  // When the last free refresh was asked for, on the framework clock.
  std::optional<std::uint32_t> lastFreeRefresh_;
};

using AlertWorkItemPtr = std::shared_ptr<AlertWorkItem>;

}  // namespace cc::vyx::velisse::item
