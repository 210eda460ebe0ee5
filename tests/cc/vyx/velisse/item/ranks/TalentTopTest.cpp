// The talent leaderboard, opened through the navigator and turned by swipes through the stage,
// with replies handed to the protocol as the transport delivers them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cc/vyx/velisse/item/ranks/AlertTalentTopItem.h"
#include "cc/vyx/velisse/item/ranks/RanksFixture.h"
#include "cc/vyx/velisse/item/ranks/TopsItem.h"

namespace {

using cc::vyx::velisse::Command;
using cc::vyx::velisse::item::AlertTalentTopItem;
using cc::vyx::velisse::item::TopsItem;
using nlohmann::json;

// A player of 0 leaves player_id out altogether, which is how a test makes a line that has nobody
// to send. Negative ids such as -1002 count as set and are written.
json line(int rank, const std::string& name, int value, int player = 0) {
  json l = {{"rank", rank}, {"gf_name", name}, {"value", value}};
  if (player) l["player_id"] = player;
  return l;
}

// A null own line leaves player_rank out instead of writing it as null. The list goes in
// unchecked, so a test can pass a string or an object where an array belongs.
json ranking(const json& lines, const json& own = nullptr) {
  json r = {{"list", lines}};
  if (!own.is_null()) r["player_rank"] = own;
  return r;
}

// The body is taken by value, so the caller's copy stays unnamed. Type and code are written as
// numbers while the requests carry them as strings, so matching a reply to its request has to
// bridge the two forms.
json named(int type, int code, json reply) {
  reply["type"] = type;
  reply["code"] = code;
  return reply;
}

// The result is empty both when the source is no asset file and when the asset pointer is null, so
// a path check fails in either case instead of crashing. The image itself must exist, since it is
// dereferenced at once.
std::string imagePath(const cc::vyx::velisse::item::ImagePtr& image) {
  const auto* file = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&image->source());
  return file && *file ? (*file)->path() : "";
}

// A text without a colour reads as 0.
std::uint32_t colourOf(const cc::vyx::velisse::item::TextPtr& text) {
  return text->format().color.value_or(0);
}

class TalentTopTest : public velisse_test::RanksFixture {
 protected:
  // EXPECT_TRUE does not end the test, so null is returned when the alert is missing or of another
  // type. A test that cannot go on without the board has to assert on it.
  std::shared_ptr<AlertTalentTopItem> open() {
    Navigator::flow(Navigator::GAME_TOPS);
    auto board = std::dynamic_pointer_cast<AlertTalentTopItem>(nav()->alert());
    EXPECT_TRUE(board);
    return board;
  }
  // A drag across the list through the stage, then frames for it to settle.
  void drag(const std::shared_ptr<AlertTalentTopItem>& board, double dx, double dy) {
    // The start point is given in the list's own coordinates and turned into stage ones, because
    // the mouse is injected at the stage.
    auto at = board->list()->localToGlobal({237, 170});
    stage->injectMouseDown(at.x, at.y);
    // Four equal steps with a frame before each make this a movement over time and not a jump: a
    // dx of -200 passes -50, -100, -150 and -200.
    for (int k = 1; k <= 4; ++k) {
      frame(16);
      stage->injectMouseMove(at.x + dx * k / 4, at.y + dy * k / 4);
    }
    stage->injectMouseUp(at.x + dx, at.y + dy);
    // Forty frames of 16 let the slide come to rest, so the page or list position read afterwards
    // is the final one.
    for (int k = 0; k < 40; ++k) frame(16);
  }
  // Each drag turns one page, left for a higher index and right for a lower one, so the pages in
  // between are turned to as well and send their own requests.
  void swipeTo(const std::shared_ptr<AlertTalentTopItem>& board, int page) {
    while (board->page() != page) {
      int before = board->page();
      drag(board, page > before ? -200 : 200, 0);
      // Without this stop a drag that turns nothing would loop forever. The assertion leaves just
      // this helper; the calling test carries on.
      ASSERT_NE(board->page(), before);
    }
  }
  static std::vector<std::string> column(const std::vector<std::shared_ptr<TopsItem>>& lines,
                                         int which) {
    std::vector<std::string> out;
    for (const auto& l : lines)
      out.push_back((which == 0 ? l->place() : which == 1 ? l->name() : l->value())->text());
    return out;
  }
};

// There is no slow() here: the requests come to their end while the drags run their frames, which
// the check for empty records at the end depends on.
TEST_F(TalentTopTest, EachPageAsksForItsRankingWhenItIsTurnedTo) {
  auto board = open();
  ASSERT_TRUE(board);
  auto first = sent(Command::RANK_KEY);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]["type"], "51");
  EXPECT_EQ(first[0]["code"], "0");
  drag(board, 200, 0);
  EXPECT_EQ(board->page(), 0) << "no page before the first";
  drag(board, 0, -150);
  EXPECT_EQ(board->page(), 0);
  EXPECT_EQ(sent(Command::RANK_KEY).size(), 1u) << "a vertical scroll or a kept index asks nothing";

  swipeTo(board, 1);
  auto total = sent(Command::TOTAL_JOB_RANK_KEY);
  ASSERT_EQ(total.size(), 1u);
  EXPECT_EQ(total[0].count("type"), 0u);
  EXPECT_EQ(total[0].count("code"), 0u);
  EXPECT_EQ(sent(Command::RANK_KEY).size(), 1u) << "page 1 never asks with RANK_KEY";

  // Thirteen more turns, to pages 2 through 14, add thirteen requests to page 0's one. That gives
  // the fourteen expected pairs: one of type 51, one of type 6 and twelve of type 7.
  swipeTo(board, 14);
  drag(board, -200, 0);
  EXPECT_EQ(board->page(), 14);
  // Requests travel side by side: the server may hear them in another order.
  std::multiset<std::pair<std::string, std::string>> asked;
  // A multiset ignores the order but keeps duplicates, so a page that asked twice, or the drag
  // past the last page asking again, would make the comparison fail.
  for (auto& fields : sent(Command::RANK_KEY)) asked.insert({fields["type"], fields["code"]});
  std::multiset<std::pair<std::string, std::string>> pages = {{"51", "0"}, {"6", "0"}};
  for (auto code :
       {"100", "101", "102", "103", "120", "104", "105", "106", "107", "108", "109", "110"})
    pages.insert({"7", code});
  EXPECT_EQ(asked, pages);
  EXPECT_EQ(sent(Command::TOTAL_JOB_RANK_KEY).size(), 1u);
  EXPECT_TRUE(board->records().empty()) << "each ended without a reply the game could take";
}

TEST_F(TalentTopTest, ARankingShowsItsLinesOwnLineLookAndTip) {
  slow();
  auto board = open();
  // The lines mix full and empty values: rank 0 must read "-", while an empty name and a value of
  // 0 must each read "--". The 0 of the second line does not hide its rank 12.
  json lines = json::array({line(1, "Ai", 345, 5), line(12, "", 0, 6), line(0, "Bo", 123456, 7)});
  reply(Command::RANK_KEY, named(51, 0, ranking(lines, line(305, "Me", 7, 1))));
  const auto& shown = board->lines();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(column(shown, 0), (std::vector<std::string>{"1", "12", "-"}));
  EXPECT_EQ(column(shown, 1), (std::vector<std::string>{"Ai", "--", "Bo"}));
  EXPECT_EQ(column(shown, 2), (std::vector<std::string>{"345", "--", "123456"}));
  // The place text gets smaller as the number gets longer: 39 for 12 here and 36 for 305 in the
  // own line below. The drop is 4 for 12 and 0 for the line whose rank is 0.
  EXPECT_DOUBLE_EQ(shown[1]->place()->format().size.value_or(0), 39);
  EXPECT_DOUBLE_EQ(TopsItem::placeDrop(shown[1]->line()), 4);
  EXPECT_DOUBLE_EQ(TopsItem::placeDrop(shown[2]->line()), 0);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_DOUBLE_EQ(shown[i]->y(), 57.0 * i);
    EXPECT_EQ(colourOf(shown[i]->name()), TopsItem::CREAM);
  }
  EXPECT_EQ(board->ownLine()->place()->text(), "305");
  EXPECT_DOUBLE_EQ(board->ownLine()->place()->format().size.value_or(0), 36);
  // The first backslash and n in the tip become a real line break; the second pair stays as two
  // visible characters.
  EXPECT_EQ(board->tip()->text(), "Daily\nmore\\nbetter") << "the first pair only";
  EXPECT_TRUE(imagePath(board->header()).ends_with("item/ab_top.png"));
  EXPECT_TRUE(imagePath(board->title()).ends_with("item/ab_t.png"));
  EXPECT_TRUE(board->rewardButton()->visible());
  EXPECT_EQ(board->dots()->index(), 0);

  // The next page empties the lines until its own reply, then shows it in mint.
  swipeTo(board, 1);
  EXPECT_TRUE(board->lines().empty());
  EXPECT_EQ(board->ownLine()->place()->text(), "-");
  EXPECT_EQ(board->ownLine()->name()->text(), "--");
  EXPECT_TRUE(board->rewardButton()->visible()) << "the look waits for the reply";
  // This body carries no type or code. Page 1 asks with a command of its own, so the command alone
  // is enough to find its request.
  reply(Command::TOTAL_JOB_RANK_KEY, ranking(json::array({line(2, "Cy", 40)})));
  ASSERT_EQ(board->lines().size(), 1u);
  EXPECT_EQ(colourOf(board->lines()[0]->place()), TopsItem::MINT);
  EXPECT_EQ(colourOf(board->ownLine()->value()), TopsItem::MINT);
  EXPECT_EQ(board->ownLine()->value()->text(), "--") << "no player_rank";
  EXPECT_EQ(board->tip()->text(), "  Weekly total");
  EXPECT_TRUE(imagePath(board->title()).ends_with("item/ot_t.png"));
  EXPECT_TRUE(imagePath(board->header()).ends_with("item/fy_top.png"));
  EXPECT_FALSE(board->rewardButton()->visible());
  EXPECT_EQ(board->dots()->index(), 1);
  swipeTo(board, 2);
  // An empty ranking is still a reply: it brings in the tip of page 2 although there is no line to
  // show.
  reply(Command::RANK_KEY, named(6, 0, ranking(json::array())));
  EXPECT_EQ(board->tip()->text(), "  Special");
}

TEST_F(TalentTopTest, ListsOfTheWrongShapeShowSixBlankLines) {
  slow();
  auto board = open();
  // In order: an empty list, no list at all, a string, an object, null, and a number beside a
  // player_rank that is text. All six must end in the same blank board.
  const std::vector<json> blank = {ranking(json::array()), json::object(),
                                   ranking("lines"),       ranking({{"rank", 1}}),
                                   ranking(nullptr),       {{"list", 3}, {"player_rank", "me"}}};
  for (const auto& body : blank) {
    reply(Command::RANK_KEY, body);
    // Each reply answers the oldest open request: ask again for the next one.
    board->request();
    const auto& shown = board->lines();
    ASSERT_EQ(shown.size(), 6u) << body.dump();
    for (const auto& l : shown) {
      EXPECT_FALSE(l->hasLine());
      EXPECT_EQ(l->place()->text(), "-");
      EXPECT_EQ(l->value()->text(), "--");
      EXPECT_FALSE(l->mouseEnabled()) << "a line without data takes no tap";
    }
    EXPECT_FALSE(board->ownLine()->hasLine()) << body.dump();
  }
  // The last request() of the loop left one request open for this reply. Entries that are not
  // objects keep their slot as blank lines, so the good line stays fifth.
  reply(Command::RANK_KEY, ranking(json::array({"x", 4, nullptr, json::array(), line(1, "A", 1)})));
  // Five, not six: the filling up to six blank lines belongs to a list that is empty or no array,
  // not to a short one.
  ASSERT_EQ(board->lines().size(), 5u);
  EXPECT_EQ(column(board->lines(), 1), (std::vector<std::string>{"--", "--", "--", "--", "A"}));
}

TEST_F(TalentTopTest, AReplyShowsOnlyUnderThePageItAnswersWhileThatPageIsCurrent) {
  // The server's own answers come long after the replies handed over here.
  slow();
  auto board = open();
  // Two quick swipes: page 1's and page 2's requests are out at once.
  swipeTo(board, 2);
  // One record for each of the pages 0, 1 and 2, none of them answered yet.
  ASSERT_EQ(board->records().size(), 3u);
  reply(Command::TOTAL_JOB_RANK_KEY, ranking(json::array({line(1, "Total", 9)})));
  EXPECT_TRUE(board->lines().empty()) << "page 1's ranking under page 2";
  // Unnamed, a reply answers the oldest open request of its command: page 0's.
  reply(Command::RANK_KEY, ranking(json::array({line(1, "Talent", 9)})));
  EXPECT_TRUE(board->lines().empty());
  // Page 0's record was used up by the reply before, so this one falls to page 2, the page now
  // shown.
  reply(Command::RANK_KEY, ranking(json::array({line(1, "Contest", 9)})));
  ASSERT_EQ(board->lines().size(), 1u);
  EXPECT_EQ(board->lines()[0]->name()->text(), "Contest");
  EXPECT_TRUE(board->records().empty());

  // Named, it answers its own request and drops those sent before it.
  swipeTo(board, 4);
  // The swipe passed page 3 on its way to page 4, and both requests are open.
  ASSERT_EQ(board->records().size(), 2u);
  // Code 101 is page 4's. Taking it also closes page 3's older record, which is why the reply with
  // code 100 below finds nothing to answer.
  reply(Command::RANK_KEY, named(7, 101, ranking(json::array({line(1, "Music", 9)}))));
  EXPECT_EQ(board->lines()[0]->name()->text(), "Music");
  EXPECT_TRUE(board->records().empty());
  reply(Command::RANK_KEY, named(7, 100, ranking(json::array({line(1, "Charity", 9)}))));
  EXPECT_EQ(board->lines()[0]->name()->text(), "Music") << "overtaken: dropped";
  reply(Command::RANK_KEY, ranking(json::array({line(1, "Late", 9)})));
  EXPECT_EQ(board->lines()[0]->name()->text(), "Music");

  // A request that fails closes its record; the page it took stays.
  ASSERT_TRUE(testsupport::runFramesUntil(
      [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; }));
  // The wait above comes first so that no slow request is still in flight when the server starts
  // refusing; the failure below then belongs to page 5's request.
  refusing();
  swipeTo(board, 5);
  ASSERT_TRUE(testsupport::runFramesUntil([this] { return boxShown(); }));
  EXPECT_TRUE(board->records().empty());
  EXPECT_EQ(board->page(), 5);
  EXPECT_TRUE(board->lines().empty());
  reply(Command::RANK_KEY, ranking(json::array({line(1, "Stale", 9)})));
  EXPECT_TRUE(board->lines().empty()) << "no request open";
}

TEST_F(TalentTopTest, OnlyTalentLinesWithDataSendTheirPlayerWhenTapped) {
  slow();
  auto board = open();
  // The four entries are a positive id, a negative id, no id and no data. The first two must send
  // a request when tapped, the last two must not.
  reply(Command::RANK_KEY,
        named(51, 0,
              ranking(json::array({line(1, "Ai", 40, 5), line(2, "Npc", 30, -1002),
                                   line(3, "None", 20), nullptr}))));
  const auto& shown = board->lines();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_TRUE(shown[0]->mouseEnabled());
  EXPECT_FALSE(shown[3]->mouseEnabled());
  click(shown[0]);
  click(shown[1]);
  click(shown[2]);
  click(shown[3]);
  auto asked = sent(Command::SHOW_GF_INFO_KEY);
  ASSERT_EQ(asked.size(), 2u) << "a line without player_id sends nothing";
  // Sent side by side, they may arrive in either order.
  EXPECT_EQ((std::set<std::string>{asked[0]["p_id"], asked[1]["p_id"]}),
            (std::set<std::string>{"5", "-1002"}));

  // The same player with the same id 5 on page 1 takes no tap, so it is the page and not the line
  // that decides here.
  swipeTo(board, 1);
  reply(Command::TOTAL_JOB_RANK_KEY, ranking(json::array({line(1, "Ai", 40, 5)})));
  EXPECT_FALSE(board->lines()[0]->mouseEnabled());
  click(board->lines()[0]);
  EXPECT_EQ(sent(Command::SHOW_GF_INFO_KEY).size(), 2u);
}

TEST_F(TalentTopTest, TheRewardClaimGoesWholeToTheRewardPresentation) {
  slow();
  auto board = open();
  reply(Command::RANK_KEY, named(51, 0, ranking(json::array())));
  ASSERT_TRUE(board->rewardButton()->visible());
  EXPECT_DOUBLE_EQ(board->rewardButton()->scaleX(), 0.8);
  click(board->rewardButton());
  auto claims = sent(Command::REWARD_ABILITY_RANK_KEY);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0]["gfId"], "1");
  int before = cash();
  reply(Command::REWARD_ABILITY_RANK_KEY,
        {{"reward", {{"currency", json::array({{{"type", 1}, {"value", 25}}})}}}});
  EXPECT_EQ(cash(), before + 25);
  // A reward that is no object books nothing, and the claim button survives both replies.
  reply(Command::REWARD_ABILITY_RANK_KEY, {{"reward", 5}});
  EXPECT_EQ(cash(), before + 25);
  EXPECT_TRUE(board->rewardButton()->visible());
}

TEST_F(TalentTopTest, DraggingTheLinesLaysOutNoText) {
  slow();
  auto board = open();
  json lines = json::array();
  for (int i = 1; i <= 100; ++i) lines.push_back(line(i, "Girl " + std::to_string(i), 1000 - i, i));
  reply(Command::RANK_KEY, named(51, 0, ranking(lines)));
  ASSERT_EQ(board->lines().size(), 100u);
  std::vector<std::uint64_t> draws;
  auto count = [&] {
    std::vector<std::uint64_t> out;
    // All hundred lines are counted, those outside the window too. Calling picture() first brings
    // any pending drawing up to date, so the second count grows just where the drag made a text
    // draw again.
    for (const auto& l : board->lines())
      for (const auto& t : {l->place(), l->name(), l->value()}) {
        t->picture();
        out.push_back(t->pictureDraws());
      }
    return out;
  };
  draws = count();
  double before = board->list()->contentLayer()->y();
  drag(board, 0, -250);
  // The list must really have moved by over 100, or equal counts would prove nothing.
  EXPECT_LT(board->list()->contentLayer()->y(), before - 100) << "the list moved";
  EXPECT_EQ(count(), draws);
}

TEST_F(TalentTopTest, OnlyTheLinesInTheWindowAreDrawn) {
  slow();
  auto board = open();
  json lines = json::array();
  for (int i = 1; i <= 30; ++i) lines.push_back(line(i, "G", i, i));
  reply(Command::RANK_KEY, named(51, 0, ranking(lines)));
  auto shownLines = [&] {
    std::vector<int> out;
    double top = board->list()->contentLayer()->y();
    for (int i = 0; i < static_cast<int>(board->lines().size()); ++i) {
      const auto& l = board->lines()[static_cast<std::size_t>(i)];
      double at = top + l->y();
      // A line counts as inside when its bottom edge is below the top of the window and its top
      // edge is above the bottom, so partly cut lines must be visible too.
      bool inWindow = at + l->height() > 0 && at < AlertTalentTopItem::VIEW_HEIGHT;
      EXPECT_EQ(l->visible(), inWindow) << i;
      if (l->visible()) out.push_back(i);
    }
    return out;
  };
  auto first = shownLines();
  EXPECT_EQ(first.front(), 0);
  EXPECT_EQ(first.size(), 6u) << "341 high, 57 apart";
  drag(board, 0, -300);
  auto later = shownLines();
  EXPECT_GT(later.front(), 0);
  EXPECT_NE(later, first);
}

TEST(TopsItem, ColourTypeAndDataSetBeforeTheStageApplyWhenItIsBuilt) {
  auto item = std::make_shared<TopsItem>();
  item->setColorType(1);
  item->setLine(line(7, "Kay", 0));
  EXPECT_FALSE(item->place()) << "built on the stage";
  // The text helpers are static and work from the data alone, so they can be checked while the
  // item has no text fields yet.
  EXPECT_EQ(TopsItem::placeText(item->line()), "7");
  // A negative value is printed as it is; the "--" seen above is for 0.
  EXPECT_EQ(TopsItem::valueText(line(1, "", -3)), "-3");
  EXPECT_EQ(TopsItem::valueText(line(1, "", 10000000)), "10000000") << "no 万";
  // Values of the wrong type are converted, not rejected: the text "12.9" is cut to 12 and the
  // number 5 becomes a name.
  EXPECT_EQ(TopsItem::valueText({{"value", "12.9"}}), "12");
  EXPECT_EQ(TopsItem::nameText({{"gf_name", 5}}), "5");
  EXPECT_DOUBLE_EQ(TopsItem::placeSize(nullptr), 42);
}

}  // namespace
