/*
 * Checks the small icon-and-number rows: how wide they report themselves, how their pictures are
 * scaled, and where the parts stand once the pictures have loaded. Values and paths may be set
 * before a row is on the stage and are kept for its build. Reported width and actual layout are
 * separate here: the state and need rows fix their width when the value is set, whereas the parts
 * move later as pictures arrive.
 */
#include <gtest/gtest.h>

#include <memory>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/IconItem1.h"
#include "cc/vyx/velisse/item/kit/IconItem2.h"
#include "cc/vyx/velisse/item/kit/IconNeedItem.h"
#include "cc/vyx/velisse/item/kit/IconNumItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem1.h"
#include "cc/vyx/velisse/item/kit/IconTextItem.h"
#include "cc/vyx/velisse/support/KitFixture.h"
#include "cc/vyx/velisse/utils/AssetFile.h"

using namespace cc::vyx::velisse::item;

namespace {

// Records that a cache entry has notified its observers, so a test can wait for the entry without
// using an image.
struct Arrival : vorn::utils::Observer {
  bool told = false;
  void update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) override {
    told = true;
  }
};

class IconChips : public velisse_test::KitTest {
 protected:
  // Measures in the parent's coordinates, so the picture's own scale is included; its local bounds
  // would give the unscaled size.
  static platform::Rectangle shown(const Image& picture) {
    return picture.getBounds(picture.parent().get());
  }
  // Runs frames until the bitmap exists, since files load after the setter has returned. The
  // result is false if it never appears.
  bool pictureShown(const ImagePtr& picture) {
    return until([&] { return picture->bitmap() != nullptr; });
  }
};

}  // namespace

TEST_F(IconChips, ValueRememberedBeforeTheBuildAndWidthFromTheRenderedText) {
  auto chip = std::make_shared<IconItem>();
  EXPECT_EQ(chip->width(), 60);
  // There is no text view yet, so the value has to be remembered until addChild() builds one.
  chip->setValue("-300");
  EXPECT_FALSE(chip->text());
  stage->addChild(chip);
  ASSERT_TRUE(chip->text());
  EXPECT_EQ(chip->text()->text(), "-300");
  EXPECT_GT(chip->text()->width(), 0);
  EXPECT_EQ(chip->width(), 60 + chip->text()->width());
  EXPECT_EQ(chip->text()->x(), 60);
  EXPECT_EQ(chip->text()->y(), 8);
  EXPECT_EQ(chip->text()->format().size, 36);
  EXPECT_EQ(chip->text()->format().color, 0x04ABFFu);
  // An empty value is ignored and does not clear the text.
  chip->setValue("");
  EXPECT_EQ(chip->text()->text(), "-300");

  auto second = std::make_shared<IconItem1>();
  second->setValue("+5");
  stage->addChild(second);
  EXPECT_EQ(second->text()->format().size, 30);
  EXPECT_EQ(second->text()->format().color, 0xFFFFFFu);
}

TEST_F(IconChips, IconsAreScaledToFiftyOnTheirLongerSideWhateverTheirSource) {
  writePicture("ui/icon/wide.png", 120, 80, 0xFFFF0000);
  writePicture("ui/icon/tall.png", 30, 40, 0xFF00FF00);
  auto wide = std::make_shared<IconItem>();
  // One icon is set before the build and the other after it, so both orders are covered.
  wide->setIcon("ui/icon/wide.png");
  stage->addChild(wide);
  auto tall = std::make_shared<IconItem>();
  stage->addChild(tall);
  tall->setIcon("ui/icon/tall.png");
  ASSERT_TRUE(pictureShown(wide->picture()) && pictureShown(tall->picture()));
  // The factor is 50 divided by the longer side. 120 x 80 shrinks by 50 / 120 to 50 x 33.333, and
  // 30 x 40 grows by 50 / 40 to 37.5 x 50.
  EXPECT_NEAR(shown(*wide->picture()).width, 50, 1e-9);
  EXPECT_NEAR(shown(*wide->picture()).height, 33.333, 1e-3);
  EXPECT_NEAR(shown(*tall->picture()).width, 37.5, 1e-9);
  EXPECT_NEAR(shown(*tall->picture()).height, 50, 1e-9);

  // The cache holding the picture decoded completes inside the setter.
  writePicture("ui/icon/c_2.png", 100, 100, 0xFF0000FF);
  auto entry = cc::vyx::velisse::utils::AssetFile(
      cc::vyx::velisse::Common::getPath("ui/icon/c_2.png"), true);
  auto arrived = std::make_shared<Arrival>();
  entry->add(arrived);
  // The picture must be decoded before the icon is set; otherwise the case would be an ordinary
  // later load.
  ASSERT_TRUE(until([&] { return arrived->told; }));
  auto cached = std::make_shared<IconItem>();
  stage->addChild(cached);
  cached->setIcon("ui/icon/c_2.png");
  // No frame runs between the setter and these checks, so the scaling must also be done when the
  // picture completes before setIcon() returns.
  ASSERT_TRUE(cached->picture()->showsCached());
  EXPECT_NEAR(shown(*cached->picture()).width, 50, 1e-9);
}

TEST_F(IconChips, HonorCounterShowsZeroFirstAndEndsOnZero) {
  auto counter = std::make_shared<IconItem2>();
  stage->addChild(counter);
  EXPECT_EQ(counter->text()->text(), "0");
  counter->setValue(25);
  EXPECT_EQ(counter->text()->text(), "25");
  // Fractions arrive through the property by name, as an animation would send them. The last value
  // must replace what came before, leaving a plain "0".
  for (double v : {17.6, 3.2, 0.4, 0.0}) counter->setProperty("value", v);
  EXPECT_EQ(counter->value(), 0);
  EXPECT_EQ(counter->text()->text(), "0");
}

TEST_F(IconChips, RowWidthsComeFromTheValueAndThePathsRememberedThen) {
  IconNeedItem need;
  need.setType("ui/zh-CN/item/a_t_1.png");
  need.setValue(120);
  EXPECT_EQ(need.width(), 132);
  IconStateItem state;
  state.setIcon("ui/icon/1.png");
  state.setType("ui/zh-CN/item/a_t_2.png");
  state.setValue("+12");
  EXPECT_EQ(state.width(), 154);
  IconStateItem early;
  // With the value first, no paths are known and the three characters alone give 54. Setting the
  // icon afterwards does not widen the row, unlike the 154 above, where both paths came before the
  // value.
  early.setValue("x3万");
  early.setIcon("ui/icon/1.png");
  EXPECT_EQ(early.width(), 54);
  IconNumItem price;
  EXPECT_EQ(price.width(), 120);
  price.setValue(1500);
  EXPECT_EQ(price.width(), 145);
  IconTextItem text;
  text.setValue("（点击查看）");
  EXPECT_EQ(text.width(), 120);
}

TEST_F(IconChips, RowsAreLaidOutAgainAsTheirPicturesArrive) {
  writePicture("ui/zh-CN/item/a_t_3.png", 60, 30, 0xFFFF0000);
  writePicture("ui/item/n_a.png", 20, 20, 0xFF00FF00);
  writePicture("ui/icon/5.png", 44, 44, 0xFF0000FF);
  auto need = std::make_shared<IconNeedItem>();
  need->setType("ui/zh-CN/item/a_t_3.png");
  need->setValue(7);
  stage->addChild(need);
  ASSERT_TRUE(pictureShown(need->label()) && pictureShown(need->arrow()));
  // A bitmap can be there before the row has been arranged around it, so a little more time is
  // given before positions are read.
  testsupport::runFramesFor(20);
  EXPECT_EQ(need->label()->x(), 0);  // no icon: the row starts at 0
  // The parts stand edge to edge: the label is 60 wide, so the arrow starts at 60, and its 20 put
  // the value at 80.
  EXPECT_EQ(need->arrow()->x(), 60);
  EXPECT_EQ(need->valueView()->x(), 80);

  auto state = std::make_shared<IconStateItem1>();
  state->setValue("9");
  stage->addChild(state);
  EXPECT_EQ(state->valueView()->x(), 120);  // the starting place
  EXPECT_EQ(state->iconPicture()->y(), 7);
  state->setIcon("ui/icon/5.png");
  state->setType("ui/zh-CN/item/a_t_3.png");
  ASSERT_TRUE(pictureShown(state->iconPicture()) && pictureShown(state->label()));
  testsupport::runFramesFor(20);
  // The 44 wide icon pushes the label to 44, and 44 + 60 puts the value at 104, in place of the
  // starting 120.
  EXPECT_EQ(state->label()->x(), 44);
  EXPECT_EQ(state->valueView()->x(), 104);
  // The width still belongs to the moment "9" was set, without paths, although the row now reaches
  // well past it.
  EXPECT_EQ(state->width(), 18);
}
