// The date chooser: cards in pages of six, the detail panel of the chosen place, the boost's two
// lines and its purchase, the Date button and the event slots.
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/DatesData.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/item/dates/AlertDateItem.h"
#include "cc/vyx/velisse/item/dates/DatesFixture.h"
#include "cc/vyx/velisse/item/kit/AlertTip1.h"
#include "cc/vyx/velisse/item/main/AlertVipTip.h"
#include "cc/vyx/velisse/item/news/AlertNews3Item.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/GlowFilter.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/utils/PopupManager.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::AlertDateItem;
using cc::vyx::velisse::item::AlertTip1;
using cc::vyx::velisse::item::AlertVipTip;
using cc::vyx::velisse::item::DateItem;
using Kind = AlertDateItem::RowKind;

// Opens the date chooser through the navigator, feeds it place lists and checks the cards, the
// panel of the chosen place and the boost lines. The list's answer creates the cards and chooses
// the first one made; a click on another card rebuilds the panel, and with it the popup's height.
// The role's date data and the test clock together decide whether the boost is on, so a test that
// needs it from the start sets both before opening. Expected texts and positions follow from the
// fixture's places, events and girl.
class AlertDateItemTest : public velisse_test::DatesFixture {
 protected:
  // Gives null if some other popup is up after the navigation, which is why the tests assert the
  // result before using it.
  std::shared_ptr<AlertDateItem> open() {
    Navigator::flow(Navigator::GAME_DATE);
    auto chooser = std::dynamic_pointer_cast<AlertDateItem>(nav()->alert());
    // Whatever the test server answers comes first; the test's reply is the last word.
    drain();
    return chooser;
  }
  // The list's answer is delivered before returning, so callers find the cards, the first choice
  // and the panel already in place.
  std::shared_ptr<AlertDateItem> openWith(const Json& list) {
    auto chooser = open();
    if (chooser) reply(Command::DATE_LIST_KEY, {{"list", list}});
    return chooser;
  }
  // Reads currency 2, the one the boost's price is taken from.
  int gold() const { return role()->bag()->currency()->getCurrency(2)->value(); }
};

// The state between opening and the list's answer: the request is out, there are no cards, and
// without a chosen place the Date button stays hidden. The boost lines don't depend on the list
// and are there already.
TEST_F(AlertDateItemTest, OpeningAsksForThePlacesAndShowsTheBoostStateWithoutCards) {
  auto chooser = open();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(sent(Command::DATE_LIST_KEY).size(), 1u);
  EXPECT_TRUE(chooser->cards().empty());
  EXPECT_FALSE(chooser->dateButton()->visible());
  EXPECT_TRUE(chooser->boostButton()->visible());
  EXPECT_EQ(chooser->line1()->text(), "buy the boost");
  EXPECT_EQ(chooser->line2()->text(), "rate 100% and {%}") << "only the first placeholder";
  EXPECT_EQ(chooser->height(), AlertDateItem::START_HEIGHT);
  // The popup is centred on a height of 960, with the half pixel cut off.
  EXPECT_EQ(chooser->y(), std::trunc((960 - chooser->height()) / 2));
}

// Eleven entries, two of them unusable, give nine cards. Each usable entry keeps the spot of its
// own list position, so the card index and the list index drift apart after the first gap.
TEST_F(AlertDateItemTest, CardsLieSixToAPageWithNullsKeepingTheirPlaces) {
  Json list = Json::array();
  for (int i = 0; i < 11; ++i) list.push_back(place(1 + i % 5, true));
  list[2] = nullptr;
  list[4] = "not a place";
  auto chooser = openWith(list);
  ASSERT_NE(chooser, nullptr);
  ASSERT_EQ(chooser->cards().size(), 9u);
  EXPECT_EQ(chooser->slider()->count(), 2);
  EXPECT_EQ(chooser->dots()->count(), 2);
  EXPECT_EQ(chooser->dots()->x(), static_cast<int>((550 - chooser->dots()->width()) / 2));
  // Entry i of the list, not the i-th card: the skipped ones leave their spots empty.
  struct Spot {
    std::size_t card;
    double x, y;
  };
  // Spots are 164 apart across and 161 down, three to a row, and a new page begins every 500. Card
  // 8 is entry 10, the fifth of the second page: column 1 and row 1, so x = 500 + 6 + 164 = 670
  // and y = 3 + 161 = 164.
  for (const auto& s : {Spot{0, 6, 3}, Spot{1, 170, 3}, Spot{2, 6, 164}, Spot{3, 334, 164},
                        Spot{4, 506, 3}, Spot{8, 670, 164}}) {
    EXPECT_EQ(chooser->cards()[s.card]->x(), s.x) << s.card;
    EXPECT_EQ(chooser->cards()[s.card]->y(), s.y) << s.card;
  }
  struct Pages {
    int n, pages;
  };
  // Whole pages of six, rounded up: 6 places still fit on one page, the 7th opens a second, and no
  // places give no page.
  for (const auto& p :
       {Pages{0, 0}, Pages{1, 1}, Pages{6, 1}, Pages{7, 2}, Pages{12, 2}, Pages{13, 3}})
    EXPECT_EQ(AlertDateItem::pagesFor(p.n), p.pages) << p.n;
}

// The closed place's 500 would have made it 20, so 15 shows that it is left out. The rate is then
// 100 + 15 + 500 = 615, the 500 being the boost's own share.
TEST_F(AlertDateItemTest, OnlyOpenPlacesAddToTheBonusAndTheBoostShowsIt) {
  // Open places at 1250 and 330, a closed one at 500: (1250 + 330) / 100 cut gives 15.
  auto list = Json::array({place(1, true), place(3, false), place(5, true)});
  clock.setWall(utcMs(2026, 2, 3, 9, 5));
  // An end after the clock's time turns the boost on. It is set before opening, so the very first
  // drawing shows the end time and hides the buy button.
  role()->date()->setBuffTime(utcMs(2026, 2, 3, 10, 30));
  auto chooser = openWith(list);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->bonus(), 15);
  EXPECT_FALSE(chooser->boostButton()->visible());
  EXPECT_EQ(chooser->line1()->text(), "boost until 2月3日 10:30 {time}");
  EXPECT_EQ(chooser->line2()->text(), "rate 615% and {%}");
}

// The end itself no longer counts: at exactly now the boost is off, one millisecond later it is
// on. An end of 0 or below means no boost at all, even when it lies after the clock's time, as
// with -5 against -10.
TEST_F(AlertDateItemTest, TheBoostIsOnOnlyWhileItsEndLiesAhead) {
  struct Case {
    double buff;
    double wall;
    bool on;
  };
  double now = utcMs(2026, 12, 31, 23, 59);
  for (const auto& c : {Case{0, now, false}, Case{now - 1, now, false}, Case{now, now, false},
                        Case{now + 1, now, true}, Case{-5, -10, false}}) {
    clock.setWall(c.wall);
    role()->date()->setBuffTime(c.buff);
    EXPECT_EQ(AlertDateItem::boosted(), c.on) << c.buff;
  }
  EXPECT_EQ(Common::getEndTime(utcMs(2026, 2, 3, 9, 5)), "2月3日 09:05");
  // Seconds are dropped and not rounded, so 59999 ms past 23:59 still reads 23:59 and doesn't slip
  // into the next day. Values that are no usable time, NaN or 1e300, give an empty text.
  EXPECT_EQ(Common::getEndTime(utcMs(2026, 12, 31, 23, 59) + 59999), "12月31日 23:59");
  EXPECT_EQ(Common::getEndTime(-1), "12月31日 23:59") << "a moment before 1970 keeps its minute";
  EXPECT_EQ(Common::getEndTime(std::nan("")), "");
  EXPECT_EQ(Common::getEndTime(1e300), "");
  EXPECT_EQ(AlertDateItem::boosted(), false);
}

// Place 1 has every kind of row, which makes it the full check of the stacking: one row each for
// duration and income, then two each for abilities, rewards and events. Every row is 50 high, so
// the number of rows alone sets the height of the panel.
TEST_F(AlertDateItemTest, TheDetailPanelStacksItsRowsAndSizesThePopup) {
  auto chooser = openWith(Json::array({place(1, true,
                                             {event(11, true), event(12, false), event(13, true),
                                              event(14, false), event(11, true)}),
                                       place(2, true)}));
  ASSERT_NE(chooser, nullptr);
  ASSERT_EQ(chooser->selected(), chooser->cards().front()) << "the first card made is chosen";
  EXPECT_TRUE(chooser->selected()->checked());
  EXPECT_FALSE(chooser->cards()[1]->checked());

  // Rows are counted after wrapping: three reward chips at two to a row need two rows, and so do
  // five events at three to a row.
  EXPECT_EQ(chooser->rowKinds(),
            (std::vector<Kind>{Kind::DURATION, Kind::INCOME, Kind::ABILITY, Kind::ABILITY,
                               Kind::REWARD, Kind::REWARD, Kind::EVENT, Kind::EVENT}));
  EXPECT_EQ(chooser->durationText()->text(), "时间：2小时");
  EXPECT_EQ(chooser->incomeText()->text(), "增加收益：12.5%");

  // Needs in type order, against the first girl: singing 20 over her 12, charm 15 at her 15.
  const auto& abilities = chooser->abilityRows();
  ASSERT_EQ(abilities.size(), 2u);
  EXPECT_EQ(abilities[0].type, 1);
  // The sheet tells whether the girl meets the need: "num3" where her 12 falls short of 20, "num2"
  // where her 15 just reaches 15. An equal level is enough. The text in brackets is her own level,
  // not the needed one.
  EXPECT_EQ(abilities[0].sheet, "num3");
  EXPECT_EQ(abilities[0].level->value(), "(12)");
  EXPECT_EQ(abilities[1].type, 3);
  EXPECT_EQ(abilities[1].sheet, "num2");
  EXPECT_EQ(abilities[1].level->value(), "(15)");
  EXPECT_EQ(abilities[1].chip->y() - abilities[0].chip->y(), 50);

  // Cash, then the experience entries: two to a row, 240 apart.
  const auto& chips = chooser->rewardChips();
  ASSERT_EQ(chips.size(), 3u);
  EXPECT_EQ(chips[1]->x() - chips[0]->x(), 240);
  EXPECT_EQ(chips[1]->y(), chips[0]->y());
  EXPECT_EQ(chips[2]->x(), chips[0]->x());
  EXPECT_EQ(chips[2]->y() - chips[0]->y(), 50);

  // Five events: three to a row, 163 apart, numbered where they fired.
  const auto& slots = chooser->eventSlots();
  ASSERT_EQ(slots.size(), 5u);
  std::vector<std::string> texts;
  for (const auto& s : slots) texts.push_back(s.text->text());
  // The number is the event's place in the list, counted from 1 and including those not fired, so
  // the third slot reads 3 although it is only the second to fire.
  EXPECT_EQ(texts, (std::vector<std::string>{"1.事件!", "?", "3.事件!", "?", "5.事件!"}));
  EXPECT_EQ(slots[0].text->format().color, AlertDateItem::FIRED_COLOR);
  EXPECT_EQ(slots[1].text->format().color, AlertDateItem::UNFIRED_COLOR);
  EXPECT_EQ(slots[1].view->x() - slots[0].view->x(), 163);
  EXPECT_EQ(slots[3].view->x(), slots[0].view->x());
  EXPECT_EQ(slots[3].view->y() - slots[0].view->y(), 50);

  // 5 + 50 x 8 rows + 5; the Date button 5 below, 60 more, then 50 to the bottom.
  ASSERT_TRUE(cut(chooser->panelBack()));
  ASSERT_TRUE(cut(chooser->frame()));
  EXPECT_EQ(chooser->panelBack()->height(), 410);
  ASSERT_TRUE(chooser->dateButton()->visible());
  EXPECT_EQ(chooser->dateButton()->y(), 425 + 410 + 5);
  // With eight rows this is 945, which puts the popup at (960 - 945) / 2 = 7.5, cut to 7.
  EXPECT_EQ(chooser->height(), 425 + 470 + 50);
  EXPECT_EQ(chooser->frame()->height(), chooser->height() - 32);
  EXPECT_EQ(chooser->dots()->y(), chooser->height() - 30);
  EXPECT_EQ(chooser->y(), std::trunc((960 - chooser->height()) / 2));
}

// The duration shows its largest whole unit and drops the rest: 7300 s is 2 hours and 100 s, shown
// as 2 hours. A place with 0 for both gets no text objects at all, hence the null checks before
// reading.
TEST_F(AlertDateItemTest, DurationsAndIncomesShowTheirLargestUnitAndShortestDecimal) {
  struct Case {
    int place;
    std::string duration;
    std::string income;
  };
  // Places: 7300 s at 1250, 120 s at 300, 59 s at 500, nothing at 0.
  for (const auto& c :
       {Case{1, "时间：2小时", "增加收益：12.5%"}, Case{2, "时间：2分", "增加收益：3%"},
        Case{3, "时间：59秒", "增加收益：5%"}, Case{4, "", ""}}) {
    auto chooser = openWith(Json::array({place(c.place, true)}));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->durationText() ? chooser->durationText()->text() : "", c.duration);
    EXPECT_EQ(chooser->incomeText() ? chooser->incomeText()->text() : "", c.income);
    // Steps back so that the next round opens a new chooser instead of meeting the one from this
    // round.
    Navigator::flow(Navigator::CMD_BACK);
  }
  struct Percent {
    int hundredths;
    const char* text;
  };
  // Hundredths become a decimal without trailing zeros: 1250 gives 12.5, 300 gives 3 and 1010
  // gives 10.1, while 1 keeps its leading zero as 0.01. The largest int is there to show that the
  // conversion stays exact over the whole range.
  for (const auto& p :
       {Percent{1250, "12.5"}, Percent{300, "3"}, Percent{250, "2.5"}, Percent{1, "0.01"},
        Percent{333, "3.33"}, Percent{1010, "10.1"}, Percent{2147483647, "21474836.47"}})
    EXPECT_EQ(AlertDateItem::percentText(p.hundredths), p.text) << p.hundredths;
}

// Grey and glow sit on different objects, grey on the picture and glow on the card, so a closed
// place can show both and neither replaces the other.
TEST_F(AlertDateItemTest, CardsGreyClosedPlacesAndGlowWhenChosen) {
  auto chooser = openWith(standardList());
  ASSERT_NE(chooser, nullptr);
  const auto& cards = chooser->cards();
  ASSERT_EQ(cards.size(), 3u);
  // Demands exactly one filter, so a second one piled on by a redraw fails as well.
  auto greyed = [](const DateItem& card) {
    auto filters = card.picture()->filters();
    return filters.size() == 1 &&
           std::dynamic_pointer_cast<platform::ColorMatrixFilter>(filters[0]) != nullptr;
  };
  auto glows = [](const DateItem& card) {
    auto filters = card.filters();
    if (filters.size() != 1) return false;
    auto glow = std::dynamic_pointer_cast<platform::GlowFilter>(filters[0]);
    return glow && glow->color() == DateItem::GLOW_COLOR && glow->blurX() == DateItem::GLOW_BLUR &&
           glow->inner();
  };
  EXPECT_FALSE(greyed(*cards[0]));
  EXPECT_FALSE(greyed(*cards[1]));
  EXPECT_TRUE(greyed(*cards[2]));
  EXPECT_TRUE(glows(*cards[0]));
  EXPECT_FALSE(glows(*cards[2]));
  EXPECT_EQ(cards[0]->name()->text(), "Cafe");
  EXPECT_EQ(cards[2]->stars()->star(), 3);

  // A closed place can be chosen: grey and glowing, its rows shown, no Date button.
  int builds = chooser->builds();
  click(cards[2]);
  EXPECT_EQ(chooser->selected(), cards[2]);
  EXPECT_TRUE(greyed(*cards[2]));
  EXPECT_TRUE(glows(*cards[2]));
  EXPECT_FALSE(glows(*cards[0]));
  EXPECT_FALSE(chooser->dateButton()->visible());
  EXPECT_EQ(chooser->rowKinds(), (std::vector<Kind>{Kind::DURATION, Kind::INCOME}));
  EXPECT_EQ(chooser->builds(), builds + 1);
  // Two rows make a panel of 5 + 100 + 5. The 60 for the Date button is missing because the place
  // is closed, which leaves a popup of 585.
  EXPECT_EQ(chooser->height(), 425 + 5 + 100 + 5 + 50);

  // The chosen card again: nothing is redrawn or rebuilt.
  int redraws = cards[2]->redraws();
  // A click on the chosen card must end early; the counters show that neither the panel nor the
  // card did any work. Setting the checked state to the value it already has is just as idle.
  click(cards[2]);
  EXPECT_EQ(chooser->builds(), builds + 1);
  EXPECT_EQ(cards[2]->redraws(), redraws);
  cards[2]->setChecked(true);
  EXPECT_EQ(cards[2]->redraws(), redraws);
}

// sendDate is called directly at first, because without cards the button is hidden and can't be
// clicked. With the list in place the second card is chosen, so the id sent shows that the request
// follows the choice and not the first card.
TEST_F(AlertDateItemTest, DateSendsTheChosenPlace) {
  auto chooser = open();
  ASSERT_NE(chooser, nullptr);
  chooser->sendDate();
  EXPECT_TRUE(sent(Command::DATE_KEY).empty()) << "no card, nothing sent";
  reply(Command::DATE_LIST_KEY, {{"list", standardList()}});
  click(chooser->cards()[1]);
  click(chooser->dateButton());
  auto dates = sent(Command::DATE_KEY);
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates[0]["dId"], "2");
}

// The answer is stored in the role's date data, and the navigator replaces the chooser with the
// popup of the running date. The remaining time is compared with a margin of 1000, as it may
// already have begun to count down from 120000.
TEST_F(AlertDateItemTest, APlaceReplyMovesOnToTheDateInProgress) {
  auto chooser = openWith(standardList());
  ASSERT_NE(chooser, nullptr);
  reply(Command::DATE_KEY, {{"date_id", 2}, {"reward_time", 120000}, {"buff_time", 5e12}});
  EXPECT_EQ(popupName(), "AlertDateingItem");
  EXPECT_EQ(role()->date()->id(), 2);
  EXPECT_EQ(role()->date()->buffTime(), 5e12);
  EXPECT_GT(role()->date()->rewardTime()->time(), 119000);
}

// Each of the five events takes a different way through the slot's click: fired with news, not
// fired with needs, not fired without needs, fired with its news row missing, and an id without a
// row.
TEST_F(AlertDateItemTest, EventSlotsOpenTheNewsOrTheNeedsAndKeepTheirTap) {
  role()->girls()->getGirlIndex(0);
  auto chooser = openWith(Json::array({place(
      1, true,
      {event(11, true), event(12, false), event(13, false), event(14, true), event(77, true)})}));
  ASSERT_NE(chooser, nullptr);
  // A copy, so the slots stay valid for the later clicks whatever the chooser does to its own
  // list.
  const auto slots = chooser->eventSlots();
  ASSERT_EQ(slots.size(), 5u);
  int heard = 0;
  // The panel lies behind the slots and would hear a tap that bubbles up. The counter has to stay
  // 0 to the end, also for the slots that open nothing.
  chooser->panel()->addEventListener(
      platform::MouseEvent::CLICK, platform::makeListener([&heard](platform::Event&) { ++heard; }));

  // Fired: the picture news of its row, modal, closing at a later tap.
  click(slots[0].view);
  auto news = onPopupLayer<cc::vyx::velisse::item::AlertNews3Item>();
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(Common::cellText(*news[0]->data().as<vorn::data::ArrayList>(), "pic1"), "n21");
  EXPECT_TRUE(news[0]->clickArmed());
  auto modal = vorn::utils::PopupManager::getInstance()->popups();
  EXPECT_EQ(modal.back(), news[0]);
  EXPECT_EQ(heard, 0) << "the tap stops at the slot";
  // Taken off before the next tap, so the modal news doesn't stay above the chooser while the
  // following slots are tried.
  news[0]->remove();

  // Not fired: its needs from the last pair to the first, against the current girl.
  click(slots[1].view);
  auto tips = onPopupLayer<AlertTip1>();
  ASSERT_EQ(tips.size(), 1u);
  // Each need reads name>needed(own level), joined without a separator. The girl's 15 stands
  // beside a need of 15 all the same, so needs already met are listed too.
  EXPECT_EQ(cc::vyx::velisse::item::AlertTip::textOf(tips[0]->data(), "text"),
            "魅力>15(15)歌艺>20(12),may happen");
  tips[0]->remove();

  // No needs, a fired event whose news row is missing, an event without its row: nothing.
  for (std::size_t i : {2u, 3u, 4u}) click(slots[i].view);
  EXPECT_TRUE(onPopupLayer<AlertTip1>().empty());
  EXPECT_TRUE(onPopupLayer<cc::vyx::velisse::item::AlertNews3Item>().empty());
  EXPECT_EQ(heard, 0);

  EXPECT_EQ(AlertDateItem::eventNeedText("0"), "");
  EXPECT_EQ(AlertDateItem::eventNeedText(""), "");
  // Of the two pairs 9:3 is dropped and 7:5 stays, shown with the girl's level of 4.
  EXPECT_EQ(AlertDateItem::eventNeedText("9:3,7:5"), "亲密>5(4),may happen")
      << "an ability outside 1-7 is left out";
}

// Goes through the question twice, first cancelled and then confirmed, so the single request
// counted afterwards belongs to OK. The purchase takes effect only with the answer.
TEST_F(AlertDateItemTest, TheBoostIsBoughtOnlyOnOkAndItsReplyTurnsItOn) {
  auto chooser = openWith(standardList());
  ASSERT_NE(chooser, nullptr);
  for (int detail : {vorn::events::CloseEvent::CANCEL, vorn::events::CloseEvent::ENTER}) {
    click(chooser->boostButton());
    auto tips = onPopupLayer<AlertVipTip>();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->bodyText()->text(), "boost for 300?");
    // The detail has to be set before the tip is removed, since the removal is what reports the
    // choice back to the chooser.
    tips[0]->setDetail(detail);
    tips[0]->remove();
  }
  EXPECT_EQ(sent(Command::BUY_DATE_BUFF_KEY).size(), 1u) << "only OK sends";

  clock.setWall(utcMs(2026, 5, 6, 7, 8));
  // Read after the request and before the answer, so the 300 is shown to come off with the answer.
  int before = gold();
  reply(Command::BUY_DATE_BUFF_KEY, {{"vip_end_date", utcMs(2026, 5, 7, 7, 8)}});
  EXPECT_EQ(gold(), before - 300);
  EXPECT_EQ(role()->date()->buffTime(), utcMs(2026, 5, 7, 7, 8));
  EXPECT_FALSE(chooser->boostButton()->visible());
  EXPECT_EQ(chooser->line1()->text(), "boost until 5月7日 07:08 {time}");
  // 100, the list's bonus of 15 and the boost's 500 make 615: buying redraws the line and keeps
  // the bonus already worked out from the cards.
  EXPECT_EQ(chooser->line2()->text(), "rate " + std::to_string(100 + 15 + 500) + "% and {%}");
  auto texts = boxTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "bought, until 5月7日 07:08"), texts.end());
}

// The end is missing, a word or an array. None of these may be taken for a time, so the boost
// stays off and the button stays there to buy it.
TEST_F(AlertDateItemTest, ABoostReplyWithoutAnEndLeavesTheBoostOff) {
  auto chooser = openWith(standardList());
  ASSERT_NE(chooser, nullptr);
  for (const Json& body :
       {Json::object(), Json{{"vip_end_date", "soon"}}, Json{{"vip_end_date", Json::array()}}}) {
    // Put back to 0 each round, so a result can't come from what the body before it left behind.
    role()->date()->setBuffTime(0);
    reply(Command::BUY_DATE_BUFF_KEY, body);
    EXPECT_FALSE(AlertDateItem::boosted()) << body.dump();
    EXPECT_TRUE(chooser->boostButton()->visible());
    EXPECT_EQ(chooser->line1()->text(), "buy the boost");
  }
}

// First come lists that are missing, a string, empty or a single object instead of an array, and
// all of them leave the chooser empty. Then come places that are usable only in part, where each
// faulty piece is skipped by itself.
TEST_F(AlertDateItemTest, ListsOfTheWrongShapeGiveNoCardsAndPlacesWithoutRowsOnlyTheirEvents) {
  auto chooser = open();
  ASSERT_NE(chooser, nullptr);
  for (const Json& body : {Json::object(), Json{{"list", "x"}}, Json{{"list", Json::array()}},
                           Json{{"list", {{"date_id", 1}}}}}) {
    reply(Command::DATE_LIST_KEY, body);
    EXPECT_TRUE(chooser->cards().empty()) << body.dump();
    EXPECT_FALSE(chooser->dateButton()->visible());
    EXPECT_TRUE(chooser->rowKinds().empty());
  }
  // A place without its row: an empty card, chosen, with only its events; a list of events of
  // the wrong shape gives no slots.
  reply(Command::DATE_LIST_KEY,
        {{"list", Json::array({place(40, true, {event(11, true), 5, nullptr}),
                               {{"date_id", 2}, {"is_active", true}, {"event_list", "x"}}})}});
  ASSERT_EQ(chooser->cards().size(), 2u);
  EXPECT_EQ(chooser->cards()[0]->picture(), nullptr);
  EXPECT_EQ(chooser->cards()[0]->name(), nullptr);
  EXPECT_EQ(chooser->rowKinds(), std::vector<Kind>{Kind::EVENT});
  EXPECT_EQ(chooser->eventSlots().size(), 1u);
  EXPECT_TRUE(chooser->dateButton()->visible());
  click(chooser->cards()[1]);
  EXPECT_TRUE(chooser->eventSlots().empty());
  // Place 2 has its row, so duration, income and reward are shown; the string in place of its
  // events removes only the event rows.
  EXPECT_EQ(chooser->rowKinds(), (std::vector<Kind>{Kind::DURATION, Kind::INCOME, Kind::REWARD}));
}

// Nothing lies under the chooser here, so closing it leaves no popup and the navigator back at the
// game.
TEST_F(AlertDateItemTest, CloseStepsBack) {
  auto chooser = open();
  ASSERT_NE(chooser, nullptr);
  click(chooser->closeButton());
  EXPECT_EQ(popupName(), "");
  EXPECT_EQ(nav()->current(), Navigator::GAME);
}

}  // namespace
