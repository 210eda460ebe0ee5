// The special job's popup and the contest preview, opened by their screen ids as the main screen
// leads to them.
#include <gtest/gtest.h>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkExpandItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkPlayItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/jobs/JobsFixture.h"

namespace {

using cc::vyx::velisse::data::JobData;
using cc::vyx::velisse::item::AlertTip;
using cc::vyx::velisse::item::AlertWorkedTip;
using cc::vyx::velisse::item::AlertWorkExpandItem;
using cc::vyx::velisse::item::AlertWorkPlayItem;
using Navigator = cc::vyx::velisse::Navigator;

// Feeds a job reply into the role's record, opens a popup by its screen id and checks which job it
// shows and what a tap on it does. The helpers expand() and preview() do the first two steps and
// return the open popup, or null if the open alert is of another type. Popups, confirmation and
// requests all work from the one record in role()->job(), so a test can parse a second reply while
// a popup is open to change the conditions its taps meet.
class PreviewsTest : public velisse_test::JobsTest {
 protected:
  // The main screen's special-job button: the job's story and record, then the flow.
  std::shared_ptr<AlertWorkExpandItem> expand(std::size_t entry) {
    Json list = offers({{1, "101"}, {7, ""}});
    // The special category lists objects with a time, not the "id,id" text offers() writes, so its
    // list is replaced. Index 1 is the second category passed above.
    list["job_level"][1]["list"] =
        Json::array({{{"id", 701}, {"time", 60000}}, {{"id", 101}, {"time", 60000}}});
    list["state"] = 1;
    jobs(list);
    // The record keeps the entries reversed: the reply has 701 then 101, so entry 0 is 101 and
    // entry 1 is 701. No other index is valid.
    auto job = (*role()->job()->getType7()->specialJobs())[entry];
    const auto& story = role()->job()->story();
    // Story and data are set before the flow, since the popup reads its job from them; for 701 the
    // table gives "s701".
    story->setOid(Common::getConfigValue("sys_job", std::to_string(job->id()), "start_plot"));
    story->setData(platform::Value(std::static_pointer_cast<platform::Object>(job)));
    Navigator::flow(Navigator::GAME_WORK_EXPAND);
    return std::dynamic_pointer_cast<AlertWorkExpandItem>(nav()->alert());
  }
  std::shared_ptr<AlertWorkPlayItem> preview(const char* ids = "601,101") {
    Json list = offers({{1, "101"}, {6, ids}});
    // Time left above 0 keeps the contest from being on; 0 would start it.
    list["job_level"][1]["left_time"] = 3600000;
    jobs(list);
    Navigator::flow(Navigator::GAME_WORK_PLAY);
    return std::dynamic_pointer_cast<AlertWorkPlayItem>(nav()->alert());
  }
  // Taps at stage points need the card drawn at its size, so call this before tapAt().
  void pictures(const cc::vyx::velisse::item::WorkItemPtr& card) {
    ASSERT_TRUE(testsupport::runFramesUntil([&] { return card->background()->cut(); }));
    settle();
  }
};

TEST_F(PreviewsTest, ASpecialJobIsTakenFromPlaceZeroWithItsStoryPending) {
  // The second button of two: the entries stand in the reply's reverse order.
  auto popup = expand(0);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->card());
  EXPECT_EQ(popup->card()->id(), 101);
  EXPECT_FALSE(popup->card()->refreshButton()) << "no refresh on a special job";
  EXPECT_EQ(popup->card()->y(), 32);
  EXPECT_EQ(popup->height(), popup->card()->height() + 32);
  EXPECT_EQ(popup->width(), 342);
  // Sized before it was placed: centred by its card's height.
  EXPECT_NEAR(popup->y(), (960 - popup->height()) / 2, 1);
  Navigator::flow(Navigator::CMD_BACK);

  popup = expand(1);
  ASSERT_NE(popup, nullptr);
  pictures(popup->card());
  EXPECT_EQ(popup->card()->id(), 701);
  // The point is half of the sizes given, (171, 150) in the card's own coordinates.
  tapAt(middleOf(popup->card(), 342, 300));
  ASSERT_EQ(shown<AlertWorkedTip>().size(), 1u);
  // A special job has no place on the board, so 0 is recorded and later sent as "0".
  EXPECT_EQ(role()->job()->pos(), 0);
  EXPECT_EQ(role()->job()->id(), 701);
  EXPECT_EQ(role()->job()->story()->oid(), "s701");
  click(shown<AlertWorkedTip>()[0]->okButton());
  auto works = sent(Command::WORK_KEY);
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works[0]["pos"], "0");
  EXPECT_EQ(works[0]["jId"], "701");
  // The fixture's first girl has gf_id 4; request values are compared as text.
  EXPECT_EQ(works[0]["gfId"], "4");
}

TEST_F(PreviewsTest, WhileTheContestIsOnTheSpecialJobIsNotTaken) {
  // Opened while the contest is not on; the reply parsed next starts it, so the card has to ask at
  // the tap, not when it was built.
  auto popup = expand(1);
  Json list = offers({{7, ""}, {6, "601"}});
  list["job_level"][0]["list"] = Json::array({{{"id", 701}}});
  // No time left is what makes contested() true.
  list["job_level"][1]["left_time"] = 0;
  jobs(list);
  ASSERT_TRUE(Common::contested());
  click(popup->card());
  EXPECT_TRUE(shown<AlertWorkedTip>().empty());
  EXPECT_TRUE(sent(Command::WORK_KEY).empty());
}

TEST_F(PreviewsTest, TheContestPreviewExplainsAtAnyTapAndSendsNothing) {
  auto popup = preview();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->card());
  EXPECT_EQ(popup->card()->id(), 601) << "the contest's first job";
  // With the card and its children deaf to the mouse, a tap on them is left to the popup, which
  // answers with the message instead of taking the job.
  EXPECT_FALSE(popup->card()->mouseEnabled());
  EXPECT_FALSE(popup->card()->mouseChildren());
  pictures(popup->card());
  const auto& card = popup->card();
  // The card, its title and its reward rows.
  for (const auto& at : {middleOf(card, 342, 300),
                         middleOf(card->title(), card->title()->width(), card->title()->height()),
                         middleOf(card->rows().back().view, 300, 44)}) {
    tapAt(at);
    auto boxes = shown<AlertTip>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(AlertTip::textOf(boxes[0]->data(), "text"), "Not open yet");
    EXPECT_EQ(AlertTip::textOf(boxes[0]->data(), "title"), "Tip");
    EXPECT_FALSE(boxes[0]->okButton()) << "a close button only";
    // Each message is removed before the next tap, or the count of one would fail and the box
    // could catch the tap.
    boxes[0]->remove();
  }
  EXPECT_TRUE(shown<AlertWorkedTip>().empty());
  tapAt(middleOf(popup->closeButton(), 56, 56));
  EXPECT_TRUE(shown<AlertTip>().empty()) << "the close button closes without the message";
  EXPECT_EQ(nav()->current(), Navigator::GAME);
  EXPECT_TRUE(sent(Command::WORK_KEY).empty());
}

TEST_F(PreviewsTest, WithoutTheirJobBothShowOnlyTheirCloseButton) {
  jobs(offers({{1, "101"}}));
  // Empty story data is the case of no special job; the reply above has no category 7 either.
  role()->job()->story()->setData({});
  Navigator::flow(Navigator::GAME_WORK_EXPAND);
  auto expanded = std::dynamic_pointer_cast<AlertWorkExpandItem>(nav()->alert());
  ASSERT_NE(expanded, nullptr);
  EXPECT_FALSE(expanded->card());
  EXPECT_TRUE(expanded->closeButton());
  Navigator::flow(Navigator::CMD_BACK);

  // Here the contest category exists but its list is empty, which must also give a popup without a
  // card.
  auto played = preview("");
  ASSERT_NE(played, nullptr);
  EXPECT_FALSE(played->card());
  EXPECT_TRUE(played->closeButton());
  // The player can still leave: closing leads back to the main screen.
  click(played->closeButton());
  EXPECT_EQ(nav()->current(), Navigator::GAME);
}

}  // namespace
