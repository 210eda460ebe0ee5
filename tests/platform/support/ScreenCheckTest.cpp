// The screen checks of the end-to-end walks (tests/support), over small stages built of platform
// objects: each fault they are meant to catch is caught, and what is sound passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/display/Bitmap.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/io/PictureDecoder.h"
#include "platform/text/TextField.h"
#include "support/Fit.h"
#include "support/Legibility.h"
#include "support/ScreenCheck.h"
#include "support/ScreenExpect.h"
#include "support/ScreenTap.h"

using namespace platform;
using testsupport::Fit;
using testsupport::Legibility;
using testsupport::ScreenCheck;
using testsupport::ScreenFinding;
using testsupport::ScreenTap;

namespace {

constexpr std::uint32_t CREAM = 0xFFEBC5;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BROWN = 0x4D2A1A;
constexpr std::uint32_t PALE_YELLOW = 0xFFF0A0;

StagePtr stageOf(StageOptions::Backend backend = StageOptions::Backend::None, int w = 300,
                 int h = 400) {
  // Kept off the main loop, so no frames need to run in these tests: they call the checks on the
  // stage directly.
  StageOptions o;
  o.backend = backend;
  o.attachToLoop = false;
  o.width = w;
  o.height = h;
  return Stage::create(o);
}

std::shared_ptr<Sprite> panel(double x, double y, double w, double h, std::uint32_t rgb,
                              double alpha = 1) {
  auto p = std::make_shared<Sprite>();
  p->setX(x);
  p->setY(y);
  // The rectangle is drawn from (0,0) in a child, and the sprite carries the position. Whatever is
  // added to the panel is thus placed relative to its corner: a label at (10,10) in a panel at
  // (20,120) stands at (30,130) on the stage.
  auto back = std::make_shared<Shape>();
  back->graphics().beginFill(rgb, alpha);
  back->graphics().drawRect(0, 0, w, h);
  back->graphics().endFill();
  p->addChild(back);
  return p;
}

std::shared_ptr<TextField> label(const std::string& text, std::uint32_t rgb, double size = 20,
                                 double x = 10, double y = 10) {
  auto t = std::make_shared<TextField>();
  t->setDefaultTextFormat(TextFormat("黑体", size, rgb, false));
  // The field grows with its text, so a label is cut only where a test turns this off and sets a
  // width.
  t->setAutoSize(TextField::AUTO_SIZE_LEFT);
  t->setText(text);
  t->setX(x);
  t->setY(y);
  return t;
}

std::shared_ptr<Sprite> button(double x, double y, double w, double h, int* taps = nullptr) {
  auto b = panel(x, y, w, h, 0x3366AA);
  b->setMouseEnabled(true);
  // The handler is added even without a counter, so every button has one. A counter that is passed
  // in must outlive the button.
  b->addEventListener(MouseEvent::CLICK, makeListener([taps](Event&) {
                        if (taps) ++*taps;
                      }));
  return b;
}

std::vector<std::string> details(const std::vector<ScreenFinding>& found) {
  std::vector<std::string> out;
  for (const auto& f : found) out.push_back(f.object + ": " + f.detail);
  return out;
}

// Both fragments must be found in the same finding; one in each of two findings does not count.
bool mentions(const std::vector<ScreenFinding>& found, const std::string& object,
              const std::string& detail) {
  for (const auto& f : found)
    if (f.object.find(object) != std::string::npos && f.detail.find(detail) != std::string::npos)
      return true;
  return false;
}

Legibility::Measure measureOne(Stage& stage, const std::shared_ptr<TextField>& text) {
  auto frame = ScreenCheck::render(stage);
  // measure() gets the finished frame and a function to draw any part of the stage again, so it
  // can compare the picture with others of its own making.
  auto measures = Legibility::measure(stage, {text}, *frame, [&](const Rectangle& part) {
    return ScreenCheck::render(stage, part);
  });
  // at() throws when no measure came back, where an index would read past the end.
  return measures.at(0);
}

class Legible : public ::testing::TestWithParam<StageOptions::Backend> {};

}  // namespace

TEST(ScreenLegibility, ContrastOfColoursIsTheRatioOfTheirLuminances) {
  // White has luminance 1 and black 0, and the ratio adds 0.05 to each: 1.05 / 0.05 = 21, the
  // largest possible value. Equal colours give 1, the smallest.
  EXPECT_NEAR(Legibility::contrast(0x000000, 0xFFFFFF), 21, 1e-9);
  EXPECT_NEAR(Legibility::contrast(0xFFFFFF, 0xFFFFFF), 1, 1e-9);
  EXPECT_NEAR(Legibility::contrast(0x777777, 0xFFFFFF), 4.48, 0.01);
  EXPECT_NEAR(Legibility::contrast(WHITE, CREAM), Legibility::contrast(CREAM, WHITE), 1e-12);
}

// On both the software renderer in memory and the offscreen GL the stage draws itself with.
TEST_P(Legible, TextsAreMeasuredAgainstWhatIsDrawnBehindThem) {
  struct Case {
    const char* name;
    std::uint32_t ink;
    double size;
    // Wider than a colour, so that -1 can stand beside the whole range of 32-bit values.
    std::int64_t outline;  // -1: none
    bool legible;
  };
  for (const auto& c : {Case{"white on cream", WHITE, 24, -1, false},
                        Case{"pale yellow on cream", PALE_YELLOW, 20, -1, false},
                        Case{"brown on cream", BROWN, 20, -1, true},
                        Case{"white outlined in brown", WHITE, 20, BROWN, true},
                        Case{"cream on cream", CREAM, 20, -1, false}}) {
    SCOPED_TRACE(c.name);
    auto stage = stageOf(GetParam());
    auto box = panel(20, 20, 260, 120, CREAM);
    stage->addChild(box);
    auto text = label("账号或密码错误", c.ink, c.size, 20, 30);
    if (c.outline >= 0)
      text->setFilters({std::make_shared<GlowFilter>(static_cast<std::uint32_t>(c.outline), 1, 2, 2,
                                                     16, 1, false, false)});
    box->addChild(text);
    auto m = measureOne(*stage, text);
    ASSERT_TRUE(m.judged);
    // A text in the very colour of its ground changes no pixel. It still counts as judged, so that
    // an invisible text is reported and not passed over.
    EXPECT_EQ(m.pixels > 0, c.ink != CREAM);
    // In the outlined case the ink is white on cream as in the first one, and only the brown glow
    // around it makes it legible.
    EXPECT_EQ(m.contrast >= m.needed, c.legible) << m.contrast << " needs " << m.needed;
    // From size 24 up a text has to meet LARGE, below that NORMAL. Only the first case is large,
    // and white on cream fails even so.
    EXPECT_EQ(m.needed, c.size >= 24 ? Legibility::LARGE : Legibility::NORMAL);
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, Legible,
                         ::testing::Values(StageOptions::Backend::None,
                                           StageOptions::Backend::OpenGL));

TEST(ScreenLegibility, ACoveredTextIsNotJudgedAndTheTextIsLeftAsItWas) {
  auto stage = stageOf();
  auto text = label("看不见", BROWN);
  stage->addChild(panel(0, 0, 300, 400, CREAM));
  stage->addChild(text);
  // Opaque and added last, it hides the strip down to y = 100 with the text at y = 10 in it.
  stage->addChild(panel(0, 0, 300, 100, 0x202020));
  auto m = measureOne(*stage, text);
  EXPECT_FALSE(m.judged);
  // Measuring may change the text for a while to see the picture without it. Visibility, colour
  // transform and text colour must be back afterwards, or the check would alter the very screen it
  // looks at.
  EXPECT_TRUE(text->visible());
  EXPECT_EQ(text->colorTransform(), ColorTransform{});
  EXPECT_EQ(text->textColor(), BROWN);
  // The check as a walk calls it: every finding names the text.
  ScreenCheck checks;
  EXPECT_TRUE(testsupport::held(checks.check(*stage, "covered")));
}

TEST(ScreenLegibility, TextsHiddenTogetherAreEachMeasuredOnTheirOwnPixels) {
  auto stage = stageOf();
  stage->addChild(panel(0, 0, 300, 400, CREAM));
  auto dark = label("看得清", BROWN, 20, 10, 10);
  auto pale = label("看不清", PALE_YELLOW, 20, 10, 200);
  stage->addChild(dark);
  stage->addChild(pale);
  ScreenCheck checks;
  // Both texts go through one check. If the pixels of one were credited to the other, the dark
  // text would be reported too or the pale one would pass.
  auto found = checks.check(*stage, "two texts");
  ASSERT_EQ(found.size(), 1u) << testsupport::held(found).message();
  EXPECT_EQ(found[0].check, "legibility");
  EXPECT_NE(found[0].object.find("\"看不清\""), std::string::npos) << found[0].object;
}

TEST(ScreenFit, TextsLieInsideTheStageTheirFieldAndTheirPanel) {
  auto stage = stageOf();
  auto layer = std::make_shared<Sprite>();
  stage->addChild(panel(0, 0, 300, 400, 0x202020));
  stage->addChild(layer);
  // A field too narrow for its text.
  auto cut = label("音乐节开幕式", WHITE, 20, 20, 20);
  cut->setAutoSize(TextField::AUTO_SIZE_NONE);
  // Six full-width characters of size 20 need about 120 pixels, so a field of 84 cuts the text.
  cut->setWidth(84);
  stage->addChild(cut);
  // A text over the stage's right edge.
  stage->addChild(label("边缘之外的字", WHITE, 20, 250, 60));
  // A popup whose panel is narrower than its text, and one with no panel at all.
  auto popup = panel(20, 120, 150, 60, CREAM);
  // Nine characters of size 20 starting at 10 end near 190, past the panel's 150. On the stage
  // that is about 210, still inside, so the panel is the only thing at fault.
  popup->addChild(label("比面板更宽的一行字", BROWN, 20, 10, 10));
  layer->addChild(popup);
  auto bare = std::make_shared<Sprite>();
  // The dark panel behind everything does not help this text: it is no part of the popup, and a
  // popup's text needs a panel within the popup itself.
  bare->addChild(label("没有面板", WHITE, 20, 20, 250));
  layer->addChild(bare);
  // A sound one: inside everything.
  auto fine = panel(20, 300, 260, 60, CREAM);
  fine->addChild(label("好的", BROWN, 20, 10, 10));
  layer->addChild(fine);

  auto found = Fit::check(*stage, ScreenCheck::readableTexts(*stage), layer.get(), "texts");
  // Exactly four: the sound popup adds none, no text is reported for two reasons, and the texts
  // outside the layer are not asked for a popup's panel.
  EXPECT_EQ(found.size(), 4u) << testing::PrintToString(details(found));
  EXPECT_TRUE(mentions(found, "\"音乐节开幕式\"", "cut by its field"));
  EXPECT_TRUE(mentions(found, "\"边缘之外的字\"", "lies outside the stage"));
  EXPECT_TRUE(mentions(found, "\"比面板更宽的一行字\"", "reaches past the panel it sits on"));
  EXPECT_TRUE(mentions(found, "\"没有面板\"", "sits on no panel of its popup"));
}

TEST(ScreenFit, PagesAViewportCutsAwayAreNotOnTheScreen) {
  auto stage = stageOf();
  auto slider = std::make_shared<Sprite>();
  slider->setScrollRect(Rectangle(0, 0, 300, 100));
  slider->setY(100);
  // The window shows x from 0 to 300 and the page begins at 300, so neither its label nor the
  // button at 400 is in sight.
  auto page = panel(300, 0, 300, 100, CREAM);
  page->addChild(label("第二页", BROWN));
  slider->addChild(page);
  slider->addChild(button(400, 10, 80, 80));
  stage->addChild(slider);
  EXPECT_TRUE(ScreenCheck::readableTexts(*stage).empty());
  ScreenCheck checks;
  EXPECT_TRUE(testsupport::held(checks.check(*stage, "slider", nullptr)));
}

TEST(ScreenFit, TapAreasOverlapOnlyWhenOneHoldsTheOtherOrTakesTapsAnywhere) {
  auto stage = stageOf();
  // A catch-all backdrop and a list holding its rows take no finding.
  stage->addChild(button(0, 0, 300, 400));
  // The list covers 20 to 220 both ways. Its rows lie wholly inside it and do not meet each other,
  // the first ending at y = 70 and the second starting at 80.
  auto list = button(20, 20, 200, 200);
  list->addChild(button(10, 10, 100, 40));
  list->addChild(button(10, 60, 100, 40));
  stage->addChild(list);
  // Two buttons over each other.
  auto ok = button(20, 300, 120, 60);
  ok->setName("ok");
  auto cancel = button(100, 310, 120, 60);
  stage->addChild(ok);
  stage->addChild(cancel);
  // Touching edges are no overlap.
  stage->addChild(button(240, 20, 40, 40));
  // The button above covers y from 20 to 60 and this one starts at 60, so the area they share has
  // no height.
  stage->addChild(button(240, 60, 40, 40));

  auto found = Fit::taps(*stage, "buttons");
  ASSERT_EQ(found.size(), 1u) << testing::PrintToString(details(found));
  // The finding is filed under the upper button, which has no name and so reads as its class
  // alone; the lower one is given as Sprite[ok].
  EXPECT_EQ(found[0].object, "Sprite");
  // One button covers x 20 to 140 and y 300 to 360, the other x 100 to 220 and y 310 to 370. They
  // share x 100 to 140 and y 310 to 360, which is 40 by 50.
  EXPECT_EQ(found[0].detail, "takes taps over Sprite[ok]: 40x50 at (100,310)");
}

TEST(ScreenFit, NothingAPopupPaintsMayLieOutsideTheStage) {
  auto stage = stageOf();
  auto layer = std::make_shared<Sprite>();
  stage->addChild(layer);
  auto popup = panel(25, 50, 250, 200, CREAM);
  auto line = std::make_shared<Bitmap>(std::make_shared<BitmapData>(300, 4, true, 0xFF806040));
  // On the stage the line runs from 25 + 30 = 55 to 355, which is 55 past the right edge at 300.
  line->setX(30);
  line->setY(40);
  popup->addChild(line);
  // A transparent tap area past the edge paints nothing.
  auto area = std::make_shared<Bitmap>(std::make_shared<BitmapData>(300, 40, true, 0));
  area->setY(100);
  popup->addChild(area);
  layer->addChild(popup);
  auto found = Fit::popups(*stage, *layer, "popup");
  ASSERT_EQ(found.size(), 1u) << testing::PrintToString(details(found));
  EXPECT_NE(found[0].object.find("Bitmap 300x4"), std::string::npos) << found[0].object;
  EXPECT_NE(found[0].detail.find("right 55 px"), std::string::npos) << found[0].detail;
}

TEST(ScreenTaps, ATapGoesThroughTheStageToWhatIsOnTop) {
  auto stage = stageOf();
  int taps = 0;
  auto ok = button(50, 50, 100, 60, &taps);
  stage->addChild(ok);
  // The object's own click handler is reached only through the stage's hit test.
  auto r = ScreenTap::tap(*stage, *ok);
  ASSERT_TRUE(testsupport::tapped(r));
  EXPECT_EQ(taps, 1);
  // The middle of a button 100 by 60 at (50,50) is (100,80), where an uncovered object is tapped.
  EXPECT_DOUBLE_EQ(r.at.x, 100);
  EXPECT_DOUBLE_EQ(r.at.y, 80);

  // Half covered: the uncovered half is tapped.
  auto cover = panel(50, 50, 60, 60, 0x000000, 0.5);
  cover->setMouseEnabled(true);
  // The cover takes x from 50 to 110, which includes the middle tapped before. Only the strip from
  // 110 to 150 is left, so the tap has to move there.
  stage->addChild(cover);
  r = ScreenTap::tap(*stage, *ok);
  ASSERT_TRUE(testsupport::tapped(r));
  EXPECT_EQ(taps, 2);
  EXPECT_GE(r.at.x, 110);
}

TEST(ScreenTaps, ACoverOrAContainerKeepingItsChildrensTapsIsNamed) {
  auto stage = stageOf();
  int taps = 0;
  auto ok = button(50, 50, 100, 60, &taps);
  stage->addChild(ok);
  // Nearly transparent, and nothing is set on it to take the mouse, yet it stops the tap, because
  // it lies on top of the whole button.
  auto cover = panel(0, 0, 300, 200, 0x000000, 0.2);
  cover->setName("cover");
  stage->addChild(cover);
  auto r = ScreenTap::tap(*stage, *ok);
  EXPECT_FALSE(r.tapped);
  EXPECT_NE(r.why.find("lies on top of it"), std::string::npos) << r.why;

  // A bar that keeps its children's taps, as a counter's tap area under it.
  auto bar = std::make_shared<Sprite>();
  bar->setY(250);
  // A tap on the counter now goes to the bar, so the counter's own handler is not run. The bar
  // stands at y = 250, below the cover's end at 200, so the cover cannot be the reason given.
  bar->setMouseChildren(false);
  auto counter = button(10, 10, 100, 40, &taps);
  bar->addChild(counter);
  stage->addChild(bar);
  r = ScreenTap::tap(*stage, *counter);
  EXPECT_FALSE(r.tapped);
  EXPECT_NE(r.why.find("keeps its children's taps"), std::string::npos) << r.why;
  // Neither attempt may have reached a handler: a tap reported as failed must not have clicked
  // anything.
  EXPECT_EQ(taps, 0);
}

TEST(ScreenContactSheet, WritesEveryScreenSmallWithItsName) {
  auto stage = stageOf(StageOptions::Backend::None, 300, 480);
  stage->addChild(panel(0, 0, 300, 480, CREAM));
  ScreenCheck checks;
  for (int i = 0; i < 7; ++i) checks.check(*stage, "screen " + std::to_string(i));
  ASSERT_EQ(checks.sheet().size(), 7u);
  auto file = std::filesystem::temp_directory_path() /
              ("sheet-" + std::to_string(std::random_device{}()) + ".png");
  ASSERT_TRUE(checks.writeSheet(file));
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  auto picture = PictureDecoder::decode(bytes);
  ASSERT_TRUE(picture);
  // Two rows of five columns of 100 x 160 copies, each with its name under it.
  EXPECT_GT(picture->width, 5 * 100);
  EXPECT_LT(picture->width, 5 * 130);
  // Seven screens at five to a row need a second row; beyond the copies each row has more than 20
  // pixels on average for names and gaps.
  EXPECT_GT(picture->height, 2 * 160 + 2 * 20);
  EXPECT_EQ(checks.sheet().names()[6], "screen 6");
}

TEST(ScreenFit, AScreensPiecesLieInsideTheStageButItsBackdrop) {
  auto stage = stageOf();
  auto screen = std::make_shared<Sprite>();
  stage->addChild(screen);
  // A backdrop larger than the stage, centred, as a scene is.
  auto scene = std::make_shared<Bitmap>(std::make_shared<BitmapData>(400, 500, false, 0xFF8090A0));
  // On the stage it spans -50 to 350 across and -50 to 450 down. It sticks out on all four sides
  // but covers the whole stage, so it is the backdrop and gives no finding.
  scene->setX(-50);
  scene->setY(-50);
  screen->addChild(scene);
  // A title picture over the top edge and a column of slots past the right one.
  auto title = std::make_shared<Bitmap>(std::make_shared<BitmapData>(200, 60, true, 0xFF603020));
  title->setX(50);
  // Spans y from -20 to 40: 20 pixels are above the stage. Across it lies inside, from 50 to 250.
  title->setY(-20);
  screen->addChild(title);
  auto slot = std::make_shared<Bitmap>(std::make_shared<BitmapData>(200, 120, true, 0xFFA0C0E0));
  // Spans x from 120 to 320, 20 pixels past the right edge.
  slot->setX(120);
  slot->setY(150);
  screen->addChild(slot);
  auto found = Fit::screens(*stage, nullptr, "screen");
  // The findings come in the order the pieces were added, title first, and the checks below rely
  // on it.
  ASSERT_EQ(found.size(), 2u) << testing::PrintToString(details(found));
  EXPECT_NE(found[0].detail.find("top 20 px"), std::string::npos) << found[0].detail;
  EXPECT_NE(found[1].detail.find("right 20 px"), std::string::npos) << found[1].detail;
}

TEST(ScreenLegibility, TheScreenUnderAPopupIsNotJudgedWhereThePopupCoversIt) {
  auto stage = stageOf();
  auto screen = std::make_shared<Sprite>();
  auto layer = std::make_shared<Sprite>();
  stage->addChild(screen);
  stage->addChild(layer);
  screen->addChild(panel(0, 0, 300, 400, CREAM));
  auto under = label("被挡住的字", PALE_YELLOW, 20, 20, 150);
  auto beside = label("旁边的字", PALE_YELLOW, 20, 20, 350);
  screen->addChild(under);
  screen->addChild(beside);
  // A translucent popup over the first; the second stays in sight and is still read.
  auto popup = panel(10, 100, 280, 120, 0x402030, 0.9);
  popup->addChild(label("弹窗", WHITE, 24, 20, 20));
  layer->addChild(popup);
  auto texts = ScreenCheck::notBehindPopups(ScreenCheck::readableTexts(*stage), layer.get());
  // The two left are the label beside the popup and the popup's own, in the order in which they
  // are drawn.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], beside);
  ScreenCheck checks;
  auto found = checks.check(*stage, "popup", layer.get());
  ASSERT_EQ(found.size(), 1u) << testsupport::held(found).message();
  EXPECT_NE(found[0].object.find("\"旁边的字\""), std::string::npos);
}

TEST(ScreenFit, ATextHalfScrolledOutOfAListWindowSitsOnWhatShowsOfItsPanel) {
  auto stage = stageOf();
  auto layer = std::make_shared<Sprite>();
  stage->addChild(layer);
  auto popup = panel(0, 0, 300, 400, CREAM);
  layer->addChild(popup);
  // A list window 100 high whose last row shows only its top 12 px: the row's label is cut in
  // two, its middle out of sight, its top on the row's visible part.
  auto list = std::make_shared<Sprite>();
  list->setY(50);
  list->setScrollRect(Rectangle{0, 0, 300, 100});
  // The row starts at 88 in a window 100 high, so 12 pixels of it show. Its label begins 2 lower,
  // at 90, and at size 30 its middle falls near 105, out of the window. A search for the panel at
  // the label's full middle would find nothing there.
  auto row = panel(0, 88, 300, 60, 0x303030);
  row->addChild(label("第二行", 0xFFFFFF, 30, 10, 2));
  list->addChild(row);
  popup->addChild(list);
  auto texts = ScreenCheck::readableTexts(*stage);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(testsupport::held(Fit::texts(*stage, texts, layer.get(), "list")));
}

TEST(ScreenFit, AHalfTransparentBandIsAPanel) {
  auto stage = stageOf();
  auto layer = std::make_shared<Sprite>();
  stage->addChild(panel(0, 0, 300, 400, CREAM));
  stage->addChild(layer);
  auto band = std::make_shared<Sprite>();
  // The alpha 0x7F is 127 of 255, about half. That is enough to count as the text's panel, whereas
  // a bitmap with alpha 0 paints nothing at all.
  band->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(300, 80, true, 0x7F000000)));
  band->addChild(label("任务完成", 0xFFD500, 30, 20, 20));
  layer->addChild(band);
  auto texts = ScreenCheck::readableTexts(*stage);
  ASSERT_EQ(texts.size(), 1u);
  // The cream panel behind the layer would not satisfy the popup check below, so the band itself
  // has to be accepted.
  EXPECT_NE(Fit::panelOf(*stage, *texts[0]), nullptr);
  EXPECT_TRUE(testsupport::held(Fit::texts(*stage, texts, layer.get(), "band")));
}
