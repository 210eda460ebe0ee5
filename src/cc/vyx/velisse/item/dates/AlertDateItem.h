#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/dates/DateItem.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/IconNeedItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "cc/vyx/velisse/item/kit/NumberItem.h"
#include "cc/vyx/velisse/item/kit/PagedSlider.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "vorn/data/ArrayList.h"

namespace cc::vyx::velisse::item {

// The date chooser: the server's places as cards, six to a page, the chosen place's details
// (how long a date lasts, the income it adds, the abilities it asks of the first girl, what it
// pays, which of its events have fired), the Date button for an open place and the boost for
// gold. The two top lines tell whether the boost runs and the income rate a date earns now. The
// popup grows and shrinks with the details and stays centred on the stage.
class AlertDateItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int START_HEIGHT = 460;
  static constexpr int TOP_BAND = 32;
  static constexpr int PANEL_Y = 425;
  static constexpr int ROW_HEIGHT = 50;
  static constexpr int PER_PAGE = 6;
  static constexpr int PAGE_WIDTH = 500;
  static constexpr int BASE_RATE = 100;
  // What the boost adds to the rate shown, on top of the places' bonus.
  static constexpr int BOOST_RATE = 500;
  static constexpr std::uint32_t FIRED_COLOR = 0x71BBF4;
  static constexpr std::uint32_t UNFIRED_COLOR = 0xF5F371;

  AlertDateItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertDateItem"; }

  // DATE_LIST_KEY: the cards, the details, the size and the boost state; BUY_DATE_BUFF_KEY: the
  // boost bought. Others are not for this popup.
  void readDatas(int cmd, const platform::Value& data) override;

  // What the controls do.
  void select(const DateItemPtr& card);
  void askBoost();
  void sendDate();
  void tapEvent(std::int32_t eventId, bool fired);

  // Pages for n list entries, null ones included: n div 6, plus one for a part page.
  static int pagesFor(int entries);
  // The card of list entry i: its page's left edge and its place on the page.
  static double cardX(int i);
  static double cardY(int i);
  // int(effect_rate) / 100 as the shortest decimal: 1250 gives "12.5", 300 gives "3".
  static std::string percentText(std::int32_t hundredths);
  // The boost runs: its end lies after the device clock.
  static bool boosted();
  // The text of an unfired event's requirement: its pairs from the last to the first, each the
  // ability's name, ">", the level and the current girl's level in brackets, then "," and the
  // "ui" row "EVENT_TIP1". "" for no requirement ("" or "0").
  static std::string eventNeedText(const std::string& needAbility);

  // A row of the detail panel.
  enum class RowKind { DURATION, INCOME, ABILITY, REWARD, EVENT };
  struct AbilityRow {
    std::int32_t type = 0;
    std::shared_ptr<IconNeedItem> chip;
    NumberItemPtr level;
    // The digit sheet of the girl's level: "num3" when the place asks more.
    std::string sheet;
  };
  struct EventSlot {
    ItemPtr view;
    TextPtr text;
    std::int32_t id = 0;
    bool fired = false;
  };

  const std::vector<DateItemPtr>& cards() const { return cards_; }
  const DateItemPtr& selected() const { return selected_; }
  const ItemPtr& panel() const { return panel_; }
  const Scale9GridPtr& panelBack() const { return panelBack_; }
  const Scale9GridPtr& frame() const { return frame_; }
  const SlideItemPtr& slider() const { return paged_.slider(); }
  const PagesBarPtr& dots() const { return paged_.dots(); }
  const TextPtr& line1() const { return line1_; }
  const TextPtr& line2() const { return line2_; }
  const ButtonPtr& closeButton() const { return close_; }
  const ButtonPtr& boostButton() const { return boost_; }
  const ButtonPtr& dateButton() const { return date_; }
  int bonus() const { return bonus_; }
  int index() const { return index_; }
  const data::Json& list() const { return list_; }
  // The detail panel's parts, as last built.
  const std::vector<RowKind>& rowKinds() const { return rowKinds_; }
  const TextPtr& durationText() const { return duration_; }
  const TextPtr& incomeText() const { return income_; }
  const std::vector<AbilityRow>& abilityRows() const { return abilityRows_; }
  const std::vector<std::shared_ptr<IconStateItem>>& rewardChips() const { return rewardChips_; }
  const std::vector<EventSlot>& eventSlots() const { return eventSlots_; }
  // How many times the detail panel was built.
  int builds() const { return builds_; }

 protected:
  void init() override;

 private:
  void showCards();
  void showBoost();
  void showDetail();
  void resize();
  void bought(const data::Json& reply);

  double rowBar(const char* picture, double cursor, double width = 0, double x = -1);
  TextPtr rowText(const std::string& text, double cursor);
  double addDuration(const vorn::data::ArrayListPtr& row, double cursor);
  double addIncome(const vorn::data::ArrayListPtr& row, double cursor);
  double addAbilities(const vorn::data::ArrayListPtr& row, double cursor);
  double addRewards(const vorn::data::ArrayListPtr& row, double cursor);
  double addEvents(double cursor);

  PagedSlider paged_;
  std::vector<DateItemPtr> cards_;
  DateItemPtr selected_;
  ItemPtr panel_;
  Scale9GridPtr panelBack_;
  Scale9GridPtr frame_;
  TextPtr line1_;
  TextPtr line2_;
  ButtonPtr close_;
  ButtonPtr boost_;
  ButtonPtr date_;
  int bonus_ = 0;
  int index_ = 0;
  data::Json list_;
  std::vector<RowKind> rowKinds_;
  TextPtr duration_;
  TextPtr income_;
  std::vector<AbilityRow> abilityRows_;
  std::vector<std::shared_ptr<IconStateItem>> rewardChips_;
  std::vector<EventSlot> eventSlots_;
  int builds_ = 0;
};

using AlertDateItemPtr = std::shared_ptr<AlertDateItem>;

}  // namespace cc::vyx::velisse::item
