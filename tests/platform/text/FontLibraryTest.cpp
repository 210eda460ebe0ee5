/*
 * Checks how font names resolve to Noto faces and how opened faces are shared. A lookup by name
 * and weight gives a family, path and index; a font set adds a size and picks the face for a
 * character, and that face draws the glyph. The tests go through one shared library instance, so
 * none may assume that nothing has been opened yet. They need the Noto CJK fonts installed.
 */
#include "platform/text/FontLibrary.h"

#include <gtest/gtest.h>

#include "platform/text/FontFace.h"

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
  // A path alone does not pick a face inside a collection, so the index has to travel with it.
  EXPECT_EQ(face->index(), song.index);
}

TEST(FontLibrary, LatinNamesFindASansFaceAndCjkFallsBack) {
  auto& fonts = FontLibrary::instance();
  auto verdana = fonts.locate("Verdana", false);
  // Part of the name is enough, so the sans face standing in for Verdana may vary.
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
  // Total coverage rises with stroke thickness, so this holds for a real bold face and for a
  // regular one thickened in drawing.
  EXPECT_GT(ink(b), ink(r));
}

TEST(FontLibrary, SizesAndWeightsOfOneFileShareItsOpenedFaceAndEachKeepsItsOwnMetrics) {
  auto& fonts = FontLibrary::instance();
  auto hei = fonts.locate("黑体", false);
  auto shared = fonts.sharedFile(hei.path, hei.index, 12);
  ASSERT_TRUE(shared);
  EXPECT_EQ(fonts.sharedFile(hei.path, hei.index, 40), shared) << "opened once, whatever the size";
  // Faces of several sizes and weights used in turn, as a screen's texts lay out one by one.
  platform::FontFace small(hei.path, hei.index, 14, false);
  platform::FontFace large(hei.path, hei.index, 36, false);
  platform::FontFace heavy(hei.path, hei.index, 14, true);
  // Same size and weight as large, but it draws last, right after the 14-pixel bold face, so a
  // size or style left behind in the shared face would show up as a difference from large.
  platform::FontFace alone(hei.path, hei.index, 36, false);
  int smallAdvance = small.advance(U'中');
  int largeAdvance = large.advance(U'中');
  EXPECT_EQ(smallAdvance, 14);
  EXPECT_EQ(largeAdvance, 36);
  const auto& s = small.glyph(U'国');
  const auto& l = large.glyph(U'国');
  const auto& h = heavy.glyph(U'国');
  EXPECT_LT(s.height, l.height);
  EXPECT_EQ(l.height, alone.glyph(U'国').height);
  EXPECT_EQ(l.width, alone.glyph(U'国').width);
  long sInk = 0, hInk = 0;
  for (auto c : s.coverage) sInk += c;
  for (auto c : h.coverage) hInk += c;
  EXPECT_GT(hInk, sInk) << "the bold face drew bold after the regular one drew";
  EXPECT_EQ(small.ascent() + small.descent(), 14);
  EXPECT_EQ(large.ascent() + large.descent(), 36);
}
