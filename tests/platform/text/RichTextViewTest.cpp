/*
 * Checks a text view that wraps, ignores the pointer and returns to its last line after appends
 * and resizes.
 */
#include "platform/text/RichTextView.h"

#include <gtest/gtest.h>

#include "platform/text/TextLayout.h"

using namespace platform;

TEST(RichTextView, WrapsTakesNoPointerAndKeepsItsLastLineInView) {
  RichTextView view(TextFormat("黑体", 20.0, 0x000000u));
  EXPECT_TRUE(view.wordWrap());
  EXPECT_FALSE(view.selectable());
  EXPECT_FALSE(view.mouseEnabled());
  EXPECT_EQ(view.type(), TextField::DYNAMIC);

  int line = TextLayout(U"一", TextFormat("黑体", 20.0), {}).lineHeight();
  // Room for two lines. Two 20-pixel ideographs fit across, so the 48 appended below need about
  // 24.
  view.setSize(60, 2 * line + 2 * TextField::GUTTER);
  for (int i = 0; i < 6; ++i) view.appendText("一二三四五六七八");
  ASSERT_GT(view.numLines(), 2);
  EXPECT_EQ(view.scrollV(), view.maxScrollV()) << "after an append";

  // Scrolling to the top first means the resize itself must bring the end back.
  view.setScrollV(1);
  view.setSize(80, 2 * line + 2 * TextField::GUTTER);
  EXPECT_EQ(view.scrollV(), view.maxScrollV()) << "after a resize";

  view.clear();
  EXPECT_EQ(view.text(), "");
  EXPECT_EQ(view.scrollV(), 1);
  view.appendText("短");
  EXPECT_EQ(view.text(), "短");
  EXPECT_EQ(view.getTextFormat().size, 20.0);
}
