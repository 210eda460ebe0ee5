// The screens a player reaches, drawn with the shipped pictures, looked at as a player looks at
// them: the texts read against what they stand on, the pictures fit the places the screens give
// them, and what a screen puts side by side does not overlap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/friends/AlertFriendAddItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendMsgItem.h"
#include "cc/vyx/velisse/item/help/AlertHelpItem.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/naming/AlertEditName.h"
#include "cc/vyx/velisse/item/start/AlertBindItem.h"
#include "cc/vyx/velisse/support/Contrast.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/StageTaps.h"
#include "cc/vyx/velisse/ui/InfoUI.h"
#include "cc/vyx/velisse/ui/LoginUI.h"
#include "cc/vyx/velisse/ui/StarUI.h"
#include "platform/display/TextEvent.h"
#include "platform/io/Files.h"
#include "platform/io/PictureDecoder.h"
#include "support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using cc::vyx::velisse::Command;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::data::Json;
namespace item = cc::vyx::velisse::item;
namespace ui = cc::vyx::velisse::ui;

fs::path shipped() {
  return fs::path(VELISSE_SOURCE_DIR) / "assets";
}

// A shipped table registered as the loader registers it.
void shippedTable(const std::string& name) {
  std::ifstream in(shipped() / "data/zh-CN" / (name + ".txs"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->parseDatas(std::string_view(text), true);
  vorn::data::DataManager::remove(name);
  vorn::data::DataManager::add(name, config);
}

platform::Rectangle boundsOf(const platform::DisplayObject& o) {
  return o.getBounds(nullptr);
}

bool inside(const platform::Rectangle& inner, const platform::Rectangle& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool overlap(const platform::Rectangle& a, const platform::Rectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string text(const platform::Rectangle& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + ")";
}

void typeInto(item::Text& field, const std::string& typed) {
  platform::TextEvent event(platform::TextEvent::TEXT_INPUT, typed);
  field.dispatchEvent(event);
}

class ScreensAsSeen : public velisse_test::ScreensTest {
 protected:
  platform::StageOptions::Backend stageBackend() const override {
    return platform::StageOptions::Backend::Software;
  }

  void SetUp() override {
    ScreensTest::SetUp();
    vorn::system::System::setLanguage("zh-CN");
    shippedTable("ui");
    shippedTable("error");
  }

  // Frames (the pictures decode off the main thread meanwhile) until `done` holds.
  bool until(const std::function<bool()>& done) {
    return testsupport::runFramesUntil([&] {
      frame(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return done();
    });
  }
  // The first picture or frame under `o` given a source that it does not show yet ("" when
  // every one shows its own).
  static std::string waitingPicture(const platform::DisplayObject& o) {
    if (const auto* picture = dynamic_cast<const item::Image*>(&o)) {
      const auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&picture->source());
      if (entry && *entry && picture->width() <= 0 && platform::Files::exists((*entry)->path()))
        return (*entry)->path();
    }
    if (const auto* grid = dynamic_cast<const item::Scale9Grid*>(&o))
      if (grid->numChildren() == 0) return grid->className();
    if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
      for (int i = 0; i < box->numChildren(); ++i)
        if (auto child = box->getChildAt(i))
          if (auto waiting = waitingPicture(*child); !waiting.empty()) return waiting;
    return "";
  }
  ::testing::AssertionResult settled(const platform::DisplayObjectPtr& o) {
    if (!o) return ::testing::AssertionFailure() << "nothing to show";
    // A file that does not exist never shows; every other one does within the wait.
    if (until([&] { return waitingPicture(*o).empty(); })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still waiting for " << waitingPicture(*o);
  }
  template <class T>
  std::shared_ptr<T> popupOf() const {
    for (int i = 0; i < root->popupLayer()->numChildren(); ++i)
      if (auto p = std::dynamic_pointer_cast<T>(root->popupLayer()->getChildAt(i))) return p;
    return nullptr;
  }
  void expectReads(const std::shared_ptr<item::Text>& t, const char* what, double least = 4.5) {
    ASSERT_TRUE(t) << what;
    EXPECT_GE(velisse_test::contrastOnStage(*stage, *t), least) << what << ": " << t->text();
  }
  // The girl of a new guest in her dress, and the dress in the bag.
  void newGuestsGirl() {
    velisse_test::addTable("sys_equip", {"id", "name", "type", "star", "icon_id", "plot", "action"},
                           {{"1001", "夏日", "1", "2", "e1001", "", "c4:m1"}});
    Json piece = {{"index", "1"}, {"team", 1}, {"equip_id", 1001}, {"count", 1}, {"state", 1}};
    role()->parse(
        {{"gf", Json::array({{{"gf_id", 1}, {"name", "林小夏"}, {"equip", Json::array({piece})}}})},
         {"goods", Json::array({piece})}});
  }
};

}  // namespace

// A wrong login on the account screen: the message box's title and text read on its panel; the
// typed account and the password's dots read on their fields.
TEST_F(ScreensAsSeen, LoginFieldsAndItsMessageBoxRead) {
  toStart();
  Navigator::flow(Navigator::LOGIN);
  settle();
  auto login = std::dynamic_pointer_cast<ui::LoginUI>(nav()->ui());
  ASSERT_TRUE(login);
  typeInto(*login->accountField(), "wronguser");
  typeInto(*login->passwordField(), "badpass1");
  ASSERT_TRUE(settled(login));
  expectReads(login->accountField(), "typed account");
  expectReads(login->passwordField(), "password dots");

  auto box = item::AlertTip::show(Common::getConfigValue("error", "101", "value"),
                                  Common::getConfigValue("ui", "TIP", "value"), 2);
  Navigator::pop(box, true, "center");
  ASSERT_TRUE(settled(box));
  expectReads(box->titleText(), "title");
  expectReads(box->bodyText(), "text");
}

// The help pages' pale text on their well.
TEST_F(ScreensAsSeen, HelpPagesRead) {
  shippedTable("sys_help");
  toGame();
  Navigator::flow(Navigator::GAME_HELP);
  auto help = popupOf<item::AlertHelpItem>();
  ASSERT_TRUE(help);
  ASSERT_TRUE(settled(help));
  ASSERT_FALSE(help->pages().empty());
  expectReads(help->pages()[0], "first page");
}

// The day's star: her name reads in the title bar, the claim button stands in the bar beside it,
// the slots stay on the stage and the tabs' arrows within their tabs.
TEST_F(ScreensAsSeen, StarScreenReadsAndFits) {
  toGame();
  Navigator::flow(Navigator::GAME_STAR);
  settle();
  auto star = std::dynamic_pointer_cast<ui::StarUI>(nav()->ui());
  ASSERT_TRUE(star);
  velisse_test::addTable("sys_equip", {"id", "name", "type", "star", "icon_id"},
                         {{"1001", "夏日", "1", "2", "e1001"}});
  star->readDatas(
      Command::SHOW_TOP_STAR_KEY,
      platform::Value::fromJson(
          {{"gf_id", 1},
           {"gf_name", "林小夏"},
           {"rank_count", 10},
           {"is_rewarded", false},
           {"equip", Json::array({{{"index", "1"}, {"team", 1}, {"equip_id", 1001}}})}}));
  ASSERT_TRUE(settled(star));
  expectReads(star->pageTitle(), "the star's name");

  auto bar = boundsOf(*star->titleBar()->bar());
  auto claim = boundsOf(*star->claimButton());
  auto title = boundsOf(*star->pageTitle());
  ASSERT_TRUE(star->claimButton()->visible());
  EXPECT_GE(claim.y, bar.y) << "claim " << text(claim) << " on the bar " << text(bar);
  EXPECT_LE(claim.y + claim.height, bar.y + bar.height)
      << "claim " << text(claim) << " on the bar " << text(bar);
  EXPECT_FALSE(overlap(claim, title)) << text(claim) << " over the name " << text(title);
  EXPECT_FALSE(overlap(claim, boundsOf(*star->titleBar()->closeButton())));
  EXPECT_LE(bar.x + bar.width, 600);

  platform::Rectangle screen{0, 0, 600, 960};
  const auto& columns = star->columns();
  for (const auto& slot : columns->slots()) {
    EXPECT_TRUE(inside(boundsOf(*slot), screen)) << "slot " << text(boundsOf(*slot));
  }
  for (const platform::DisplayObjectPtr& tab : {platform::DisplayObjectPtr(columns->abilityTab()),
                                                platform::DisplayObjectPtr(columns->equipTab())}) {
    auto box = tab->getBounds(tab.get());
    EXPECT_LE(box.x + box.width, 216) << "a tab's pictures stay within its 216 x 110";
    EXPECT_LE(box.y + box.height, 110) << "a tab's pictures stay within its 216 x 110";
    EXPECT_GE(box.x, 0);
  }
}

// The binding popup: its pictures within its width, its labels written.
TEST_F(ScreensAsSeen, BindPopupFitsAndLabelsItsFields) {
  toGame();
  Navigator::flow(Navigator::GAME_BIND);
  auto bind = popupOf<item::AlertBindItem>();
  ASSERT_TRUE(bind);
  ASSERT_TRUE(settled(bind));
  auto popup = boundsOf(*bind);
  popup.width = item::AlertBindItem::WIDTH;
  popup.height = item::AlertBindItem::HEIGHT;
  int labels = 0;
  for (int i = 0; i < bind->numChildren(); ++i) {
    auto part = bind->getChildAt(i);
    EXPECT_TRUE(inside(boundsOf(*part), popup))
        << part->className() << " " << text(boundsOf(*part));
    auto picture = std::dynamic_pointer_cast<item::Image>(part);
    if (!picture) continue;
    const auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&picture->source());
    if (!entry || !*entry || (*entry)->path().find("_input.png") == std::string::npos) continue;
    ++labels;
    EXPECT_GE(velisse_test::contrastOnStage(*stage, *picture), 3)
        << (*entry)->path() << " is blank";
  }
  EXPECT_EQ(labels, 2);
  typeInto(*bind->accountField(), "abc123");
  typeInto(*bind->passwordField(), "secret");
  expectReads(bind->accountField(), "typed account");
  expectReads(bind->passwordField(), "password dots");
}

// The rename dialog over the girl info screen: the tip reads; the two tabs meet in the band above
// the frame and cover neither each other nor the screen's tabs; the cost shows its gold icon; OK
// and cancel stand apart inside the frame; the name box holds the field and the field its prompt.
TEST_F(ScreensAsSeen, RenameDialogFits) {
  shippedTable("sys_role");
  newGuestsGirl();
  toGame();
  Navigator::flow(Navigator::GAME_INFO);
  settle();
  auto info = std::dynamic_pointer_cast<ui::InfoUI>(nav()->ui());
  ASSERT_TRUE(info);
  velisse_test::tapMiddle(*stage, *info->renameButton());
  auto dialog = popupOf<item::AlertEditName>();
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(settled(dialog));
  expectReads(dialog->tipText(), "tip");

  auto frame = boundsOf(*dialog->frame());
  auto girl = boundsOf(*dialog->girlTab()), me = boundsOf(*dialog->playerTab());
  EXPECT_FALSE(overlap(girl, me)) << text(girl) << " and " << text(me);
  for (const auto& tab : {girl, me}) {
    EXPECT_GE(tab.y, frame.y - 60) << text(tab);
    EXPECT_LE(tab.y + tab.height, frame.y) << text(tab);
    EXPECT_FALSE(overlap(tab, boundsOf(*info->columns()->equipTab()))) << text(tab);
    EXPECT_FALSE(overlap(tab, boundsOf(*info->columns()->abilityTab()))) << text(tab);
  }
  ASSERT_TRUE(dialog->costChip()) << "the shipped rename costs gold";
  EXPECT_GT(dialog->costChip()->picture()->width(), 0) << "the gold icon shows";
  auto ok = boundsOf(*dialog->enterButton()), cancel = boundsOf(*dialog->cancelButton());
  EXPECT_FALSE(overlap(ok, cancel)) << text(ok) << " and " << text(cancel);
  EXPECT_TRUE(inside(ok, frame)) << text(ok);
  EXPECT_TRUE(inside(cancel, frame)) << text(cancel);

  const auto& field = dialog->name().text();
  auto box = boundsOf(*field);
  for (int tab : {item::AlertEditName::GIRL, item::AlertEditName::PLAYER}) {
    dialog->selectTab(tab);
    EXPECT_LE(field->textWidth() + 4, field->width()) << "prompt " << field->text();
    EXPECT_LE(field->textHeight() + 4, field->height()) << "prompt " << field->text();
  }
  bool held = false;
  for (int i = 0; i < dialog->numChildren(); ++i) {
    auto picture = std::dynamic_pointer_cast<item::Image>(dialog->getChildAt(i));
    if (picture && inside(box, boundsOf(*picture))) held = true;
  }
  EXPECT_TRUE(held) << "a picture behind the field holds it " << text(box);
}

// The three friends popups stand on a panel of their own size.
TEST_F(ScreensAsSeen, FriendsPopupsHaveTheirPanel) {
  toGame();
  for (int id : {Navigator::GAME_INFO_FRIEND, Navigator::GAME_INFO_FRIEND_ADD,
                 Navigator::GAME_INFO_FRIEND_MSG}) {
    SCOPED_TRACE(id);
    Navigator::flow(id);
    auto popup = nav()->alert();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(settled(popup));
    auto back = std::dynamic_pointer_cast<item::Image>(popup->getChildAt(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), popup->width());
    EXPECT_EQ(back->height(), popup->height());
    // Its middle is drawn: the screen behind does not show through.
    auto pixels = back->bitmap() ? back->bitmap()->bitmapData() : nullptr;
    ASSERT_TRUE(pixels);
    std::uint32_t middle = pixels->getPixel32(static_cast<int>(back->width() / 2),
                                              static_cast<int>(back->height() / 2));
    EXPECT_GE(middle >> 24, 0xE0u);
  }
}

// The confirm and cancel pictures are signs, a ring and a cross, as wide as the framed dialog
// lays its buttons out.
TEST(ShippedSigns, AreARingAndACross) {
  auto read = [](const char* name) {
    auto bytes = platform::Files::read((shipped() / "ui/button" / name).string());
    return bytes ? platform::PictureDecoder::decode(*bytes) : std::nullopt;
  };
  auto alpha = [](const platform::DecodedPicture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y) * p.width + x] >> 24;
  };
  auto ring = read("o.png"), cross = read("x.png");
  ASSERT_TRUE(ring && cross);
  for (const auto* p : {&*ring, &*cross}) {
    EXPECT_EQ(p->width, 75);
    EXPECT_EQ(p->height, 75);
  }
  // The ring: clear in the middle and at the corners, drawn on its round.
  EXPECT_EQ(alpha(*ring, 37, 37), 0u);
  EXPECT_EQ(alpha(*ring, 2, 2), 0u);
  EXPECT_GT(alpha(*ring, 37, 10), 200u);
  EXPECT_GT(alpha(*ring, 10, 37), 200u);
  // The cross: drawn in the middle and along its diagonals, clear in the middle of each side.
  EXPECT_GT(alpha(*cross, 37, 37), 200u);
  EXPECT_GT(alpha(*cross, 15, 15), 200u);
  EXPECT_GT(alpha(*cross, 60, 15), 200u);
  EXPECT_EQ(alpha(*cross, 37, 3), 0u);
  EXPECT_EQ(alpha(*cross, 3, 37), 0u);
}

// Each scene names its place below the bars that cover the top of the screens standing on it:
// on a 960-high stage the picture's top 88 rows are off the stage and the next 90 under a bar.
TEST(ShippedScenes, NameTheirPlaceBelowTheTopBars) {
  int scenes = 0;
  for (const auto& entry : fs::directory_iterator(shipped() / "ui/scene")) {
    if (entry.path().extension() != ".jpg") continue;
    ++scenes;
    auto bytes = platform::Files::read(entry.path().string());
    auto p = bytes ? platform::PictureDecoder::decode(*bytes) : std::nullopt;
    ASSERT_TRUE(p) << entry.path();
    auto darkRows = [&](int from, int to) {
      int rows = 0;
      for (int y = from; y < to; ++y)
        for (int x = 0; x < p->width; x += 2)
          if (velisse_test::luminance(p->pixels[static_cast<std::size_t>(y) * p->width + x] &
                                      0xFFFFFF) < 0.1) {
            ++rows;
            break;
          }
      return rows;
    };
    EXPECT_EQ(darkRows(0, 88 + 90), 0) << entry.path() << ": its name is cut or covered";
    EXPECT_GT(darkRows(88 + 90, 300), 10) << entry.path() << ": its name is missing";
  }
  EXPECT_GT(scenes, 2);
}
