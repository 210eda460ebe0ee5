// The job board, its tips and the single-card popups drawn with the shipped pictures and tables,
// looked at as a player looks at them: the texts read against what they stand on, and the
// pictures stay within the places the screens give them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkExpandItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkPlayItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkRefreshTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/support/Contrast.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "platform/io/Files.h"
#include "support/TestServer.h"
#include "vorn/net/HttpRequest.h"

namespace {

namespace fs = std::filesystem;
namespace item = cc::vyx::velisse::item;
using cc::vyx::velisse::Navigator;
using Json = nlohmann::json;

// Puts the shipped tables and a made-up player record in place, opens each job popup through the
// Navigator, and measures what the stage then holds: contrast for texts, rectangles for pictures.
// The fixture fills the global state the popups read (tables, language, server address, role), and
// each test then goes in the same order: flow, cast of the open alert, settled(), settle(),
// measure. Waiting comes first because a picture that has not arrived has no width, so a layout
// checked too early could fit by being empty.
void shippedTable(const std::string& name) {
  std::ifstream in(fs::path(VELISSE_SOURCE_DIR) / "assets/data/zh-CN" / (name + ".txs"),
                   std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->parseDatas(std::string_view(text), true);
  // The name is freed before the add, so the shipped table takes the place of one an earlier test
  // registered under it.
  vorn::data::DataManager::remove(name);
  vorn::data::DataManager::add(name, config);
}

bool inside(const platform::Rectangle& inner, const platform::Rectangle& outer) {
  return inner.x >= outer.x - 0.5 && inner.y >= outer.y - 0.5 &&
         inner.x + inner.width <= outer.x + outer.width + 0.5 &&
         inner.y + inner.height <= outer.y + outer.height + 0.5;
}

class JobScreensAsSeen : public velisse_test::ScreensTest {
 protected:
  platform::StageOptions::Backend stageBackend() const override {
    return platform::StageOptions::Backend::Software;
  }

  void SetUp() override {
    ScreensTest::SetUp();
    // Must agree with the zh-CN folder written into shippedTable(); another language needs both
    // changed.
    vorn::system::System::setLanguage("zh-CN");
    for (const char* table : {"ui", "error", "sys_job", "sys_job_up", "sys_role"})
      shippedTable(table);
    // Nothing the popups send has to be answered here.
    ASSERT_TRUE(server_.running());
    // Requests go to the local server, whose script has a route for /quiet/gf.action with an empty
    // body.
    cc::vyx::velisse::Common::server = server_.url("/quiet/");
    cc::vyx::velisse::Command::getInstance();
    toGame();
    // One girl with abilities 1 to 7, each at level 1, as "type:level" pairs.
    role()->girls()->parse(Json::parse(R"([{"gf_id":1,"ability":"1:1,2:1,3:1,4:1,5:1,6:1,7:1"}])"));
    // State 1 means no job is under way, so taking a card asks for confirmation instead of sending
    // at once. The contest (type 6) has time left, which keeps it from being on and blocking the
    // cards. Type 1 offers two jobs, the two cards the board test counts, and type 7 lists objects
    // with a time where the others give "id,id" text.
    role()->job()->parse(Json::parse(R"({"state":1,"job_refresh_time":3600000,"job_level":[
        {"type":1,"level":1,"exp":30,"next_exp":100,"list":"101,103"},
        {"type":2,"level":1,"list":"202"},{"type":3,"level":1,"list":"303"},
        {"type":5,"level":2,"exp":150,"next_exp":200,"list":"502"},
        {"type":6,"level":1,"list":"601","left_time":3600000},
        {"type":7,"list":[{"id":702,"time":86400000}]}]})"));
  }
  // Requests still in flight are waited for while Command and the local server both exist; the
  // server is a member and goes only after this method. The wait's result is not checked, so
  // running out of time here does not fail the test.
  void TearDown() override {
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
    cc::vyx::velisse::Command::dispose();
    ScreensTest::TearDown();
  }

  // Each pass moves the stage on by 16 ms but sleeps only 1 ms of real time, which gives the
  // threads that decode pictures a chance to run. The condition is asked after the frame, so it
  // sees that frame's changes.
  bool until(const std::function<bool()>& done) {
    return testsupport::runFramesUntil([&] {
      frame(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return done();
    });
  }
  // Walks the display tree depth first and stops at the first picture still missing.
  static bool picturesIn(const platform::DisplayObject& o) {
    if (const auto* picture = dynamic_cast<const item::Image*>(&o)) {
      const auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&picture->source());
      // Only an asset whose file exists is waited for; one without a file would never gain a width
      // and would hold the wait until it gave up.
      if (entry && *entry && picture->width() <= 0 && platform::Files::exists((*entry)->path()))
        return false;
    }
    // A grid without children has not been cut into its pieces yet.
    if (const auto* grid = dynamic_cast<const item::Scale9Grid*>(&o))
      if (grid->numChildren() == 0) return false;
    if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
      for (int i = 0; i < box->numChildren(); ++i)
        if (auto child = box->getChildAt(i); child && !picturesIn(*child)) return false;
    return true;
  }
  ::testing::AssertionResult settled(const platform::DisplayObjectPtr& o) {
    // The casts in the tests give null when another popup, or none, is open; that ends here as a
    // failure before the lambda below dereferences it.
    if (!o) return ::testing::AssertionFailure() << "nothing to show";
    if (until([&] { return picturesIn(*o); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pictures still missing";
  }
  // Fails when the contrast is below `least`; callers lower it to 3 for some texts, such as titles
  // and tab labels.
  void expectReads(const std::shared_ptr<platform::TextField>& t, const std::string& what,
                   double least = 4.5) {
    // A fatal failure leaves only this helper, so the calling test goes on to its next check.
    ASSERT_TRUE(t) << what;
    EXPECT_GE(velisse_test::contrastOnStage(*stage, *t), least) << what << ": " << t->text();
  }
  template <class T>
  std::shared_ptr<T> popupOf() const {
    // Searches from the topmost child down, so with several popups of one type the one in front is
    // found; null when there is none.
    for (int i = root->popupLayer()->numChildren() - 1; i >= 0; --i)
      if (auto p = std::dynamic_pointer_cast<T>(root->popupLayer()->getChildAt(i))) return p;
    return nullptr;
  }

  testsupport::TestServer server_{[] {
    testsupport::TestServer::Options o;
    o.script = (fs::temp_directory_path() / "velisse-quiet-jobs.json").string();
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the server is built from the options.
    std::ofstream(o.script) << R"({"routes":[{"path":"/quiet/gf.action","body":""}]})";
    return o;
  }()};
};

}  // namespace

// The board: on the stage; its tabs, cards and countdown within their places, every text read.
TEST_F(JobScreensAsSeen, TheBoardReadsAndFits) {
  Navigator::flow(Navigator::GAME_WORK);
  auto board = std::dynamic_pointer_cast<item::AlertWorkItem>(nav()->alert());
  ASSERT_TRUE(settled(board));
  settle();
  auto stageBox = platform::Rectangle{0, 0, 600, 960};
  EXPECT_TRUE(inside(board->getBounds(nullptr), stageBox));
  for (const auto& tab : board->tabs()) {
    auto box = tab->getBounds(nullptr);
    // The tab's own origin, not the corner of its bounds: a picture sticking out to the left or
    // above gives bounds that start before this point, and the check fails.
    auto place = tab->localToGlobal({0, 0});
    EXPECT_TRUE(inside(box, {place.x, place.y, 160, 150})) << "a tab's pictures within 160 x 150";
    expectReads(tab->levelText(), "tab level", 3);
    expectReads(tab->percentText(), "tab percent", 3);
  }
  expectReads(board->countdown()->text(), "countdown");
  // Jobs 101 and 103 of category 1. Fatal, because the first card is taken by index next.
  ASSERT_EQ(board->cards().size(), 2u);
  const auto& card = board->cards()[0];
  auto cardPlace = card->localToGlobal({0, 0});
  for (const auto& row : card->rows()) {
    EXPECT_TRUE(inside(row.view->getBounds(nullptr),
                       {cardPlace.x, cardPlace.y, item::WorkItem::WIDTH, card->height()}))
        << "rows within the card";
    // A note's chip is a text that could run past its row, so it is measured against the row as
    // well as the card.
    if (row.kind == item::WorkItem::RowKind::NOTE) {
      auto note = std::dynamic_pointer_cast<item::Text>(row.chip);
      EXPECT_TRUE(inside(note->getBounds(nullptr), row.view->getBounds(nullptr)))
          << "the note within its row: " << note->text();
    }
  }
  expectReads(card->title(), "card title", 3);
  // The list holds the cards across its width.
  auto list = board->list();
  auto listPlace = list->localToGlobal({0, 0});
  // Compares right edges only: the card's left edge plus its full width may not pass the list's.
  EXPECT_LE(cardPlace.x + item::WorkItem::WIDTH, listPlace.x + item::AlertWorkItem::LIST_WIDTH);
}

// The price tip and the confirmation: title and text read on their panel, the name's span too,
// the price chip within the tip.
TEST_F(JobScreensAsSeen, TheTipsRead) {
  Navigator::flow(Navigator::GAME_WORK);
  auto board = std::dynamic_pointer_cast<item::AlertWorkItem>(nav()->alert());
  ASSERT_TRUE(settled(board));
  // Calls the card's action directly; where a tap lands is not in question here.
  board->cards()[0]->askRefresh();
  auto price = popupOf<item::AlertWorkRefreshTip>();
  ASSERT_TRUE(settled(price));
  settle();
  expectReads(price->titleText(), "price tip title");
  expectReads(price->bodyText(), "price tip text");
  // The price is a single currency, so one chip is expected before it is taken by index.
  ASSERT_EQ(price->grid()->chips().size(), 1u);
  auto chip = std::dynamic_pointer_cast<item::IconItem>(price->grid()->chips()[0]);
  expectReads(chip->text(), "price chip", 3);
  EXPECT_TRUE(inside(chip->getBounds(nullptr), price->getBounds(nullptr)));
  // Removed before the next tip opens, so the confirmation is measured without this one behind it.
  price->remove();

  board->cards()[0]->take();
  auto confirm = popupOf<item::AlertWorkedTip>();
  ASSERT_TRUE(settled(confirm));
  settle();
  expectReads(confirm->titleText(), "confirmation title");
  // The job's name has a colour and size of its own inside this text, hence the lower limit.
  expectReads(confirm->bodyText(), "confirmation text with the job's name", 3);
  EXPECT_TRUE(inside(confirm->bodyText()->getBounds(nullptr), confirm->getBounds(nullptr)));
}

// The special job's card and the contest preview stand on the stage whole.
TEST_F(JobScreensAsSeen, TheSingleCardPopupsFitTheStage) {
  auto special = (*role()->job()->getType7()->specialJobs())[0];
  // The popup takes its job from the story's data, so this has to be set before the flow; with
  // empty data it would open without a card.
  role()->job()->story()->setData(
      platform::Value(std::static_pointer_cast<platform::Object>(special)));
  Navigator::flow(Navigator::GAME_WORK_EXPAND);
  auto expand = std::dynamic_pointer_cast<item::AlertWorkExpandItem>(nav()->alert());
  ASSERT_TRUE(settled(expand));
  settle();
  EXPECT_TRUE(inside(expand->getBounds(nullptr), {0, 0, 600, 960}));
  expectReads(expand->card()->title(), "special job's title", 3);
  // Leaves the first popup, so that alert() gives the preview after the next flow.
  Navigator::flow(Navigator::CMD_BACK);

  // Needs no story data: the preview shows the first job of the contest category, here 601.
  Navigator::flow(Navigator::GAME_WORK_PLAY);
  auto preview = std::dynamic_pointer_cast<item::AlertWorkPlayItem>(nav()->alert());
  ASSERT_TRUE(settled(preview));
  settle();
  EXPECT_TRUE(inside(preview->getBounds(nullptr), {0, 0, 600, 960}));
  expectReads(preview->card()->title(), "contest job's title", 3);
}
