/*
 * Checks a text field from its text and box through to its pixels. Input arrives as text and key
 * events, either dispatched straight to the field or injected into a stage that passes them to the
 * focused object; accepted edits raise a change event, while text set by code does not. The
 * picture is drawn on request and kept until something visible changes, so tests call picture()
 * before reading pixels or draw counts. Many expected sizes follow from an ideograph being as wide
 * as the font size, plus a gutter on each side.
 */
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Keyboard.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextEvent.h"

using namespace platform;

namespace {

std::shared_ptr<TextField> field(double size = 20, std::string font = "黑体") {
  auto tf = std::make_shared<TextField>();
  tf->setDefaultTextFormat(TextFormat(font, size, 0x000000u, false));
  return tf;
}

// Dispatches to the field itself, so no stage or focus is needed and the field's own type decides
// whether the text is taken.
void typeInto(TextField& tf, const std::string& text) {
  TextEvent typed(TextEvent::TEXT_INPUT, text);
  tf.dispatchEvent(typed);
}

void press(TextField& tf, std::uint32_t key) {
  KeyboardEvent down(KeyboardEvent::KEY_DOWN, key);
  tf.dispatchEvent(down);
}

// The counter is captured by reference, so it must outlive any change the field can still report.
void countChanges(TextField& tf, int& changes) {
  tf.addEventListener(Event::CHANGE, makeListener([&changes](Event&) { ++changes; }));
}

}  // namespace

TEST(TextField, CountsLengthAndCaretInUtf16Units) {
  auto tf = field();
  // One unit each for a and 中 and two for the emoji make 4, and setting text leaves the caret at
  // the end.
  tf->setText("a中\xF0\x9F\x98\x80");
  EXPECT_EQ(tf->length(), 4);
  EXPECT_EQ(tf->caretIndex(), 4);
  tf->appendText("文字");
  EXPECT_EQ(tf->length(), 6);
  EXPECT_EQ(tf->text(), "a中\xF0\x9F\x98\x80文字");
  tf->setText("中文");
  EXPECT_DOUBLE_EQ(tf->textWidth(), 40);
  EXPECT_EQ(tf->numLines(), 1);
}

TEST(TextField, AutoSizeKeepsItsEdgeOrCentre) {
  struct Case {
    const char* mode;
    double anchor;  // 0 left edge, 0.5 centre, 1 right edge
  };
  for (auto c : {Case{TextField::AUTO_SIZE_LEFT, 0}, Case{TextField::AUTO_SIZE_CENTER, 0.5},
                 Case{TextField::AUTO_SIZE_RIGHT, 1}}) {
    auto tf = field();
    tf->setX(100);
    tf->setWidth(100);
    // The x position that must not move. For the centre case it is 150: three ideographs make the
    // field 64 wide, so x becomes 118, and one ideograph makes it 24 wide, so x becomes 138.
    double before = 100 + 100 * c.anchor;
    tf->setAutoSize(c.mode);
    tf->setText("中文字");
    EXPECT_DOUBLE_EQ(tf->width(), 60 + 2 * TextField::GUTTER) << c.mode;
    EXPECT_DOUBLE_EQ(tf->x() + tf->width() * c.anchor, before) << c.mode;
    // Shrinking must hold the same anchor as growing did.
    tf->setText("中");
    EXPECT_DOUBLE_EQ(tf->x() + tf->width() * c.anchor, before) << c.mode;
    EXPECT_DOUBLE_EQ(tf->height(), tf->textHeight() + 2 * TextField::GUTTER);
  }
}

TEST(TextField, WrappingFieldGrowsDownAndKeepsItsWidth) {
  auto tf = field();
  tf->setWidth(100);
  tf->setWordWrap(true);
  tf->setAutoSize(TextField::AUTO_SIZE_LEFT);
  tf->setText("中文字符测试一二三四五六七八九十");
  EXPECT_DOUBLE_EQ(tf->width(), 100);
  EXPECT_EQ(tf->numLines(), 4);  // four ideographs to a 96-pixel line
  EXPECT_DOUBLE_EQ(tf->height(), tf->textHeight() + 2 * TextField::GUTTER);
  EXPECT_DOUBLE_EQ(tf->scaleX(), 1);
}

TEST(TextField, SettingTheSizeChangesTheBoxNotTheScale) {
  auto tf = field();
  tf->setText("中文");
  tf->setWidth(300);
  tf->setHeight(40);
  EXPECT_DOUBLE_EQ(tf->width(), 300);
  EXPECT_DOUBLE_EQ(tf->height(), 40);
  EXPECT_DOUBLE_EQ(tf->scaleX(), 1);
  // Setting the width by property name must also resize the box rather than scale it, and the
  // picture follows the new size.
  EXPECT_TRUE(tf->setProperty("width", 120));
  EXPECT_DOUBLE_EQ(tf->width(), 120);
  EXPECT_EQ(tf->picture()->width(), 120);
}

TEST(TextField, InputFieldTakesTypingWithinItsLimits) {
  auto tf = field();
  tf->setType(TextField::INPUT);
  tf->setMaxChars(5);
  tf->setRestrict("A-Za-z0-9_+-*/");
  int changes = 0;
  countChanges(*tf, changes);
  // The space and 中 are refused, leaving three units and room for two more of the next text.
  typeInto(*tf, "ab 中-");
  EXPECT_EQ(tf->text(), "ab-");
  typeInto(*tf, "123");
  EXPECT_EQ(tf->text(), "ab-12");
  // The field is full, so nothing is inserted and no change event is raised; the count stays at 2.
  typeInto(*tf, "4");
  EXPECT_EQ(tf->text(), "ab-12");
  EXPECT_EQ(changes, 2);
  press(*tf, Keyboard::BACKSPACE);
  EXPECT_EQ(tf->text(), "ab-1");
  // Moving the caret is not a change. The count reaches 4 through the Backspace before it and the
  // Delete after it.
  press(*tf, Keyboard::HOME);
  press(*tf, Keyboard::DELETE);
  EXPECT_EQ(tf->text(), "b-1");
  EXPECT_EQ(changes, 4);
  tf->setText("set by code");  // code is not the player: no change event, no limits
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(tf->text(), "set by code");
}

TEST(TextField, ChineseInputCountsUnitsAgainstMaxChars) {
  auto tf = field();
  tf->setType(TextField::INPUT);
  tf->setMaxChars(3);
  tf->setRestrict("0-9a-zA-Z一-龥");
  // The full-width comma lies outside the pattern and is dropped without using up a unit, so the
  // third place goes to 好.
  typeInto(*tf, "名字，好长");
  EXPECT_EQ(tf->text(), "名字好");
  EXPECT_EQ(tf->length(), 3);
}

TEST(TextField, TypingIsIgnoredByDynamicFieldsAndWhenPrevented) {
  auto shown = field();
  typeInto(*shown, "abc");
  press(*shown, Keyboard::BACKSPACE);
  EXPECT_EQ(shown->text(), "");
  auto input = field();
  input->setType(TextField::INPUT);
  // Inserting the text is the event's default action, so a listener can veto it.
  input->addEventListener(TextEvent::TEXT_INPUT,
                          makeListener([](Event& e) { e.preventDefault(); }));
  typeInto(*input, "abc");
  EXPECT_EQ(input->text(), "");
}

TEST(TextField, EnterBreaksTheLineOnlyInMultilineFields) {
  auto tf = field();
  tf->setType(TextField::INPUT);
  typeInto(*tf, "a");
  press(*tf, Keyboard::ENTER);
  EXPECT_EQ(tf->text(), "a");
  tf->setMultiline(true);
  press(*tf, Keyboard::ENTER);
  typeInto(*tf, "b");
  EXPECT_EQ(tf->text(), "a\nb");
  EXPECT_EQ(tf->numLines(), 2);
}

TEST(TextField, PasswordFieldShowsMasksButKeepsItsText) {
  auto tf = field();
  tf->setType(TextField::INPUT);
  tf->setDisplayAsPassword(true);
  typeInto(*tf, "pw");
  EXPECT_EQ(tf->text(), "pw");
  // A field that really holds two asterisks gives the width to expect, since the password field
  // measures its masks and not its letters.
  auto plain = field();
  plain->setText("**");
  EXPECT_DOUBLE_EQ(tf->textWidth(), plain->textWidth());
}

TEST(TextField, RedrawsItsPictureOnlyWhenSomethingChanged) {
  auto tf = field();
  tf->setText("中文");
  tf->picture();
  tf->picture();
  EXPECT_EQ(tf->pictureDraws(), 1u);
  // Setting equal text must not discard the drawn picture.
  tf->setText("中文");
  tf->picture();
  EXPECT_EQ(tf->pictureDraws(), 1u);
  // The unset font name leaves the face as it was; the new size is what forces the second draw.
  tf->setTextFormat(TextFormat(std::nullopt, 30.0));
  tf->picture();
  EXPECT_EQ(tf->pictureDraws(), 2u);
}

TEST(TextField, DrawsBackgroundBorderAndTextColour) {
  auto tf = field(30);
  tf->setWidth(80);
  tf->setHeight(40);
  tf->setBackground(true);
  tf->setBackgroundColor(0x00FF00);
  tf->setBorder(true);
  tf->setBorderColor(0x0000FF);
  tf->setTextColor(0xFF0000);
  tf->setText("国");
  auto pic = tf->picture();
  EXPECT_EQ(pic->getPixel32(0, 0), 0xFF0000FFu);
  // This point is inside the border and to the right of the 30-pixel glyph, so the plain
  // background shows.
  EXPECT_EQ(pic->getPixel32(75, 35), 0xFF00FF00u);
  // Counts fully covered pixels; the glyph's softened edges blend with the green background and do
  // not match.
  int red = 0;
  for (int y = 0; y < pic->height(); ++y)
    for (int x = 0; x < pic->width(); ++x) red += pic->getPixel32(x, y) == 0xFFFF0000u;
  EXPECT_GT(red, 20);
}

TEST(TextField, GlowIsDrawnUnderTheText) {
  auto tf = field(40);
  tf->setDefaultTextFormat(TextFormat(std::nullopt, std::nullopt, 0x000000u, true));
  tf->setAutoSize(TextField::AUTO_SIZE_LEFT);
  tf->setText("国");
  // A copy taken before the filter is set, used below to tell which pixels are text and which are
  // bare.
  auto plain = tf->picture()->clone();
  tf->setFilters({std::make_shared<GlowFilter>(0xFF0000, 1.0, 4.0, 4.0, 16.0)});
  auto holder = std::make_shared<Sprite>();
  holder->addChild(tf);
  tf->setX(10);
  tf->setY(10);
  BitmapData out(120, 100, true, 0);
  out.draw(*holder);
  int inked = 0, haloed = 0;
  // The outermost pixels are left out so that the four neighbours read below stay inside the
  // picture.
  for (int y = 1; y + 1 < plain->height(); ++y)
    for (int x = 1; x + 1 < plain->width(); ++x) {
      // The field sits at (10, 10), and the glow must not shift the text from there.
      std::uint32_t drawn = out.getPixel32(x + 10, y + 10);
      std::uint32_t text = plain->getPixel32(x, y) >> 24;
      // Partly covered edge pixels mix text with glow, so just the fully opaque ones must come out
      // pure black.
      if (text == 255) {
        ++inked;
        EXPECT_EQ(drawn, 0xFF000000u) << x << "," << y;  // the text stays on top
      }
      bool nextToInk = false;
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        nextToInk = nextToInk || (plain->getPixel32(x + dx, y + dy) >> 24) > 0;
      // An empty pixel touching ink is where the glow should be strongest: its colour must be the
      // glow's and its alpha above one half.
      if (text == 0 && nextToInk) {
        ++haloed;
        EXPECT_EQ(drawn & 0xFFFFFF, 0xFF0000u) << x << "," << y;
        EXPECT_GT(drawn >> 24, 0x80u) << x << "," << y;
      }
    }
  EXPECT_GT(inked, 20);
  EXPECT_GT(haloed, 10);
  EXPECT_EQ(out.getPixel32(0, 0), 0u);  // beyond the glow's reach
}

TEST(TextField, TakesFocusAndTypingThroughTheStage) {
  StageOptions options;
  // Input and focus are tested without rendering a frame, and the test drives the stage itself
  // instead of a running loop.
  options.backend = StageOptions::Backend::None;
  options.attachToLoop = false;
  auto stage = Stage::create(options);
  auto tf = field();
  tf->setType(TextField::INPUT);
  tf->setWidth(200);
  tf->setHeight(30);
  tf->setX(10);
  tf->setY(10);
  stage->addChild(tf);
  int changes = 0;
  countChanges(*tf, changes);
  stage->injectTextInput("ignored");  // nothing has the focus yet
  EXPECT_EQ(tf->text(), "");
  // Draws the unfocused field first, so that a higher count later proves that focus or typing
  // caused a redraw.
  tf->picture();
  auto drawsBefore = tf->pictureDraws();
  // The point lies inside the field, which covers x 10 to 210 and y 10 to 40.
  stage->injectMouseDown(20, 20);
  stage->injectMouseUp(20, 20);
  EXPECT_EQ(stage->focus(), tf);
  stage->injectTextInput("中文ab");
  stage->injectKeyDown(Keyboard::BACKSPACE);
  EXPECT_EQ(tf->text(), "中文a");
  // The inserted text counts as one change however many characters it has, and Backspace is the
  // second.
  EXPECT_EQ(changes, 2);
  // The caret stands after the last character, in the text colour.
  auto pic = tf->picture();
  EXPECT_GT(tf->pictureDraws(), drawsBefore);
  int caretX = static_cast<int>(TextField::GUTTER + tf->textWidth());
  EXPECT_EQ(pic->getPixel32(caretX, pic->height() / 2), 0xFF000000u);
  // Without focus the caret goes, and as the field has no background the same pixel turns fully
  // transparent.
  stage->setFocus(nullptr);
  EXPECT_EQ(tf->picture()->getPixel32(caretX, pic->height() / 2), 0u);
}

TEST(TextField, IsDrawnOnTheStage) {
  StageOptions options;
  // The frame is read back below, so this stage needs a backend that really draws.
  options.backend = StageOptions::Backend::Software;
  options.attachToLoop = false;
  options.width = 200;
  options.height = 100;
  auto stage = Stage::create(options);
  auto tf = field(30);
  tf->setTextColor(0xFF0000);
  tf->setAutoSize(TextField::AUTO_SIZE_LEFT);
  tf->setText("国");
  tf->setX(50);
  stage->addChild(tf);
  auto frame = stage->captureFrame();
  int red = 0, redOutside = 0;
  for (int y = 0; y < frame->height(); ++y)
    for (int x = 0; x < frame->width(); ++x) {
      bool isRed = frame->getPixel(x, y) == 0xFF0000u;
      red += isRed;
      // The field starts at x 50, so red to the left of it or past its width would mean misplaced
      // or unclipped text.
      redOutside += isRed && (x < 50 || x >= 50 + tf->width());
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(redOutside, 0);
}

TEST(TextField, ScrollsByLinesAndFollowsTheCaret) {
  auto tf = field();
  tf->setMultiline(true);
  tf->setText("一\n二\n三\n四\n五");
  // The line height depends on the font, so it is measured rather than written in.
  int line = TextLayout(U"一", TextFormat("黑体", 20.0), {}).lineHeight();
  tf->setHeight(2 * line + 2 * TextField::GUTTER);
  EXPECT_EQ(tf->numLines(), 5);
  // Scroll positions start at 1. With five lines and two in view, the last position is 5 - 2 + 1 =
  // 4, and larger values are clamped to it.
  EXPECT_EQ(tf->maxScrollV(), 4);
  tf->setScrollV(10);
  EXPECT_EQ(tf->scrollV(), 4);
  tf->setScrollV(1);
  tf->setType(TextField::INPUT);
  // The view was put at the top while the caret goes to the end, so it must have moved down by the
  // time the typed character is in.
  tf->setCaretIndex(tf->length());
  typeInto(*tf, "六");
  EXPECT_EQ(tf->scrollV(), 4);  // the last line, where the caret is, is in view
}

TEST(TextField, SpansDrawTheirOwnColourSizeAndFaceUntilTheTextIsSetAgain) {
  auto tf = field(20);
  tf->setAutoSize(TextField::AUTO_SIZE_LEFT);
  tf->setText("国国国国");
  double plainHeight = tf->textHeight();
  double plainWidth = tf->textWidth();
  // The third character, bigger and red; indices in UTF-16 units, clamped.
  tf->setTextFormat(TextFormat(std::string("黑体"), 40.0, 0xFF0000u), 2, 3);
  // Both ends lie beyond the four units of text and clamp to 4, which leaves an empty range and
  // adds no span.
  tf->setTextFormat(TextFormat(std::nullopt, std::nullopt, 0x00FF00u), 9, 12);
  ASSERT_EQ(tf->spans().size(), 1u) << "a range past the text changes nothing";
  EXPECT_EQ(*tf->textFormatAt(2).color, 0xFF0000u);
  EXPECT_EQ(*tf->textFormatAt(2).size, 40.0);
  EXPECT_EQ(*tf->textFormatAt(1).color, 0x000000u);
  EXPECT_GT(tf->textHeight(), plainHeight) << "the line grows to the span's size";
  EXPECT_GT(tf->textWidth(), plainWidth);

  auto pic = tf->picture();
  int redLeft = 0, redRight = 0, black = 0;
  // The left edge of the third character. The two before it keep size 20, so the plain width still
  // gives their extent: the gutter plus two quarters of it.
  double third = TextField::GUTTER + 2 * (plainWidth / 4);
  for (int y = 0; y < pic->height(); ++y)
    for (int x = 0; x < pic->width(); ++x) {
      std::uint32_t px = pic->getPixel32(x, y);
      if (px == 0xFFFF0000u) (x < third ? redLeft : redRight) += 1;
      if (px == 0xFF000000u) ++black;
    }
  EXPECT_EQ(redLeft, 0) << "nothing before the span is red";
  EXPECT_GT(redRight, 20);
  EXPECT_GT(black, 20) << "the rest keeps the field's colour";

  // A colour for the whole text reaches the span too.
  tf->setTextFormat(TextFormat(std::nullopt, std::nullopt, 0x0000FFu));
  EXPECT_EQ(*tf->textFormatAt(2).color, 0x0000FFu);
  // The new format sets a colour and no size, so the span keeps its 40.
  EXPECT_EQ(*tf->textFormatAt(2).size, 40.0);

  // Equal text may leave a plain picture alone, but that shortcut must not keep the spans.
  tf->setText("国国国国");
  EXPECT_TRUE(tf->spans().empty()) << "setting the same text again drops the spans";
  EXPECT_DOUBLE_EQ(tf->textHeight(), plainHeight);
}

TEST(TextField, ASpanCountsUtf16UnitsAndThePlayersTypingDropsIt) {
  auto tf = field(20);
  tf->setType(TextField::INPUT);
  // U+1F600 takes two units: units 3 to 4 are the character after it.
  tf->setText("a\U0001F600b");
  tf->setTextFormat(TextFormat(std::nullopt, std::nullopt, 0xFF0000u), 3, 4);
  ASSERT_EQ(tf->spans().size(), 1u);
  // Spans are stored in whole characters, not units: a is 0, the emoji 1 and b 2, so units 3 to 4
  // become 2 to 3.
  EXPECT_EQ(tf->spans()[0].begin, 2u);
  EXPECT_EQ(tf->spans()[0].end, 3u);
  typeInto(*tf, "c");
  EXPECT_TRUE(tf->spans().empty());
}
