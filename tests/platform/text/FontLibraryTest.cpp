#include "platform/text/FontLibrary.h"

#include <gtest/gtest.h>

using platform::FontLibrary;

TEST(FontLibrary, ChineseNamesMapToSimplifiedChineseNotoFaces) {
  auto& fonts = FontLibrary::instance();
  auto hei = fonts.locate("黑体", false);
  EXPECT_EQ(hei.family, "Noto Sans CJK SC");
  EXPECT_NE(hei.path.find(".ttc"), std::string::npos);
  auto song = fonts.locate("宋体", false);
  EXPECT_EQ(song.family, "Noto Serif CJK SC");
  // The collection holds several faces; the one opened must be the Simplified Chinese one.
  auto face = fonts.fontSet("宋体", 20, false)->faces().front();
  EXPECT_EQ(face->familyName(), "Noto Serif CJK SC");
  EXPECT_EQ(face->index(), song.index);
}

TEST(FontLibrary, LatinNamesFindASansFaceAndCjkFallsBack) {
  auto& fonts = FontLibrary::instance();
  auto verdana = fonts.locate("Verdana", false);
  EXPECT_NE(verdana.family.find("Sans"), std::string::npos) << verdana.family;
  auto set = fonts.fontSet("Verdana", 16, false);
  EXPECT_TRUE(set->covers(U"Hello 你好"));
  // Chinese characters come from a face that has them, whatever the primary face is.
  EXPECT_TRUE(set->faceFor(U'你').hasGlyph(U'你'));
}

TEST(FontLibrary, BoldUsesABoldFaceOrEmboldens) {
  auto& fonts = FontLibrary::instance();
  auto regular = fonts.fontSet("黑体", 20, false);
  auto bold = fonts.fontSet("黑体", 20, true);
  EXPECT_NE(regular, bold);
  EXPECT_EQ(regular, fonts.fontSet("黑体", 20, false));
  auto& r = regular->faceFor(U'中').glyph(U'中');
  auto& b = bold->faceFor(U'中').glyph(U'中');
  auto ink = [](const platform::Glyph& g) {
    long sum = 0;
    for (auto c : g.coverage) sum += c;
    return sum;
  };
  EXPECT_GT(ink(b), ink(r));
}
