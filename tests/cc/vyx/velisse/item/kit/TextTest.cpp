/*
 * Covers the text widget: its type presets, its style setters, the outline filter, input limits
 * and disposal. The widget remembers the string given to setText() and renders it again at each
 * style change tested here, so the order of calls matters: some settings, such as centring, show
 * only after the next style setter, and typed characters are lost there. Typing is simulated with
 * text events, so no focus or keyboard is needed.
 */
#include "cc/vyx/velisse/item/kit/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/TextEvent.h"
#include "vorn/display/DisplayFixture.h"

using cc::vyx::velisse::item::Item;
using cc::vyx::velisse::item::Text;
using platform::TextField;

namespace {

// The event takes the path of real input, so the length limit and the allowed characters apply,
// which setText() would not show.
void typeInto(Text& text, const std::string& typed) {
  platform::TextEvent event(platform::TextEvent::TEXT_INPUT, typed);
  text.dispatchEvent(event);
}

// Null unless there is exactly one filter and it is a glow, so a second outline stacked on the
// first fails the tests too.
std::shared_ptr<platform::GlowFilter> outline(const Text& text) {
  auto filters = text.filters();
  if (filters.size() != 1) return nullptr;
  return std::dynamic_pointer_cast<platform::GlowFilter>(filters[0]);
}

class TextTest : public vorn::testing::DisplayFixture {};

}  // namespace

TEST_F(TextTest, PresetsSetOnlyWhatTheyName) {
  struct Case {
    const char* type;
    const char* autoSize;
    bool multiline;
    bool wordWrap;
    bool mouse;
    bool password;
  };
  const Case cases[] = {
      {Text::TEXT_LABEL, TextField::AUTO_SIZE_LEFT, false, false, false, false},
      {Text::TEXT_LABEL_CENTER, TextField::AUTO_SIZE_CENTER, false, false, false, false},
      {Text::TEXT_LABEL_R, TextField::AUTO_SIZE_RIGHT, false, false, false, false},
      {Text::TEXT_AREA, TextField::AUTO_SIZE_LEFT, true, true, true, false},
      {Text::TEXT_AREA_CENTER, TextField::AUTO_SIZE_NONE, true, true, true, false},
      // Lines and touches stay as the previous preset left them.
      {Text::CENTER, TextField::AUTO_SIZE_NONE, true, true, false, false},
      {Text::TEXT_PASS, TextField::AUTO_SIZE_LEFT, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Text text;
    // Copied into a std::string so that the comparisons below look at characters, not at pointers.
    std::string type = c.type;
    // The area preset turns lines on and the mouse is then switched off by hand, so the expected
    // mix of true and false can only be what CENTER left untouched.
    if (type == Text::CENTER) {
      text.setType(Text::TEXT_AREA);
      text.setMouseEnabled(false);
    }
    // Likewise, the lines and touches expected for the password type come from the area preset set
    // first.
    if (type == Text::TEXT_PASS) text.setType(Text::TEXT_AREA);
    text.setType(c.type);
    EXPECT_EQ(text.autoSize(), c.autoSize);
    EXPECT_EQ(text.multiline(), c.multiline);
    EXPECT_EQ(text.wordWrap(), c.wordWrap);
    EXPECT_EQ(text.mouseEnabled(), c.mouse);
    EXPECT_EQ(text.displayAsPassword(), c.password);
    EXPECT_EQ(text.type(), TextField::DYNAMIC);
  }
  Text fresh;
  EXPECT_EQ(fresh.boxWidth(), 100);
  EXPECT_EQ(fresh.boxHeight(), 25);
  EXPECT_FALSE(fresh.selectable());
  EXPECT_TRUE(fresh.mouseEnabled());
  EXPECT_EQ(fresh.defaultTextFormat().font, Text::DEFAULT_FONT);
  fresh.setType(TextField::INPUT);
  EXPECT_EQ(fresh.type(), TextField::INPUT);
}

TEST_F(TextTest, CentredLabelKeepsItsCentre) {
  Text label;
  label.setType(Text::TEXT_LABEL_CENTER);
  label.setSize(24);
  label.setText("ab");
  // Puts the middle of the label at x 200. Later texts change the width, so x has to move to hold
  // that middle.
  label.setX(200 - label.width() / 2);
  double centre = label.x() + label.width() / 2;
  label.setText("a much longer line of text");
  EXPECT_GT(label.width(), 100);
  EXPECT_NEAR(label.x() + label.width() / 2, centre, 0.5);
  label.setText("x");
  EXPECT_NEAR(label.x() + label.width() / 2, centre, 0.5);
}

TEST_F(TextTest, AStyleSetterRendersTheWholeRememberedText) {
  auto text = std::make_shared<Text>();
  text->setType(Text::TEXT_LABEL);
  text->setSize(16);
  text->setText("Mixed 文字");
  double small = text->textWidth();
  text->setSize(32);
  EXPECT_EQ(text->getTextFormat().size, 32);
  // Double the size should give about double the width; 1.5 leaves room for rounding in the font's
  // measures.
  EXPECT_GT(text->textWidth(), small * 1.5);

  // Player typing is replaced by the next style change; text() reads what is shown.
  text->setInput(true);
  typeInto(*text, "!");
  EXPECT_EQ(text->text(), "Mixed 文字!");
  text->setColor(0xFF0000);
  EXPECT_EQ(text->text(), "Mixed 文字");
  EXPECT_EQ(text->getTextFormat().color, 0xFF0000u);
}

TEST_F(TextTest, CentringTakesEffectAtTheNextStyleSetter) {
  for (const char* type : {Text::TEXT_AREA_CENTER, Text::CENTER}) {
    SCOPED_TRACE(type);
    Text text;
    text.setText("abc");
    text.setType(type);
    // The preset alone leaves the rendered text as it was; setBold() renders it again and brings
    // the alignment along.
    EXPECT_NE(text.getTextFormat().align, platform::TextFormat::CENTER);
    text.setBold(true);
    EXPECT_EQ(text.getTextFormat().align, platform::TextFormat::CENTER);
    EXPECT_EQ(text.getTextFormat().bold, true);
  }
}

TEST_F(TextTest, OutlineBlurIsFixedWhenTheColourIsSet) {
  // The pairs fit a tenth of the size taken to the nearest even number, odd values going up, with
  // 2 as the least: 42 gives 4.2 and so 4, 50 gives 5 and so 6.
  const std::pair<double, double> blurs[] = {{10, 2}, {20, 2}, {24, 2}, {30, 4},
                                             {42, 4}, {50, 6}, {0, 2},  {79, 8}};
  for (auto [size, blur] : blurs) EXPECT_EQ(Text::outlineBlur(size), blur) << size;

  Text text;
  text.setSize(30);
  // 0 is a real colour, black; only a negative value such as the -1 below takes the outline away.
  text.setBColor(0);
  auto glow = outline(text);
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->color(), 0u);
  EXPECT_EQ(glow->blurX(), 4);
  EXPECT_EQ(glow->blurY(), 4);
  EXPECT_EQ(glow->strength(), 16);
  EXPECT_EQ(glow->alpha(), 1);
  EXPECT_FALSE(glow->inner());
  text.setSize(50);
  ASSERT_NE(outline(text), nullptr);
  // Size 50 calls for a blur of 6, but 4 stays until the colour is set again.
  EXPECT_EQ(outline(text)->blurX(), 4);
  text.setBColor(0x4D4545);
  EXPECT_EQ(outline(text)->blurX(), 6);
  EXPECT_EQ(outline(text)->color(), 0x4D4545u);
  text.setBColor(-1);
  EXPECT_TRUE(text.filters().empty());
}

TEST_F(TextTest, PasswordFieldKeepsToItsLengthAndCharacters) {
  Text text;
  text.setType(Text::TEXT_PASS);
  text.setInput(true);
  text.setMaxLength(8);
  // The dash between + and * stands for itself: - and * are kept below, while the comma is
  // dropped.
  text.setAllowedChars("A-Za-z0-9_+-*/");
  // é, the comma, ! and the space are refused, which leaves eight characters; q is allowed but
  // would be the ninth.
  typeInto(text, "aZ9_+é,!-*/ q");
  EXPECT_EQ(text.text(), "aZ9_+-*/");
  Text bullets;
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += "*";
  bullets.setText(eight);
  // text() returns the real characters, so the masking is checked by width: the field is as wide
  // as eight asterisks.
  EXPECT_DOUBLE_EQ(text.textWidth(), bullets.textWidth());

  // 0 or less: no limit; UTF-16 units otherwise.
  Text free;
  free.setInput(true);
  free.setMaxLength(-3);
  typeInto(free, "abcdefghijklmnop");
  EXPECT_EQ(free.text(), "abcdefghijklmnop");
  Text cjk;
  cjk.setInput(true);
  cjk.setMaxLength(3);
  // Each of these characters is one UTF-16 unit but three UTF-8 bytes; a limit counted in bytes
  // would keep only the first.
  typeInto(cjk, "名字好长");
  EXPECT_EQ(cjk.text(), "名字好");
}

TEST_F(TextTest, InvalidUtf8ShowsReplacementCharacters) {
  Text text;
  // The literal is split because b is a hex digit: joined, it would be read as part of the \xfe
  // escape.
  text.setText(
      "a\xff\xfe"
      "b");
  EXPECT_EQ(text.text().find("\xff"), std::string::npos);
  // These three bytes are U+FFFD, the replacement character, in UTF-8.
  EXPECT_NE(text.text().find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(text.text().front(), 'a');
  EXPECT_EQ(text.text().back(), 'b');
}

TEST_F(TextTest, AViewDisposesItsTextsThroughRemove) {
  auto view = std::make_shared<Item>();
  auto text = std::make_shared<Text>();
  text->setBColor(0);
  view->addChild(text);
  stage->addChild(view);
  view->remove();
  EXPECT_EQ(text->parent(), nullptr);
  EXPECT_TRUE(text->filters().empty());
  // An unset size shows that the format was cleared along with the filters.
  EXPECT_EQ(text->format().size, std::nullopt);

  // A text that is in no view only ends.
  Text loose;
  loose.remove();
  // A second remove() must be harmless.
  loose.remove();
  EXPECT_EQ(loose.parent(), nullptr);
}
