/*
 * Checks that the button itself, not its picture or label, is the target of a tap on any of its
 * parts, including an unseen hit picture. Taps are injected at stage coordinates, and a recorder
 * on the button, or on a layer around several, notes the pointer events that arrive. Other tests
 * read a button that is off the stage, and follow its pictures as they are replaced or the button
 * is removed.
 */
#include "cc/vyx/velisse/item/kit/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Layer.h"
#include "cc/vyx/velisse/support/Pictures.h"
#include "vorn/display/DisplayFixture.h"

using cc::vyx::velisse::item::Button;
using cc::vyx::velisse::item::Item;
using cc::vyx::velisse::item::Layer;
using velisse_test::box;

namespace {

// Records the type and the target of every pointer event that reaches it.
struct Taps {
  struct Entry {
    std::string type;
    platform::EventDispatcher* target;
  };
  std::vector<Entry> entries;
  // One listener serves all three event types. It captures this recorder's address, so the
  // recorder must not be moved or copied while it listens.
  platform::Listener listener = platform::makeListener([this](platform::Event& e) {
    entries.push_back({e.type(), e.target()});
  });
  void listenOn(platform::EventDispatcher& on) {
    for (const char* type : {"mouseDown", "mouseUp", "click"}) on.addEventListener(type, listener);
  }
};

class ButtonTest : public vorn::testing::DisplayFixture {
 protected:
  // Down and up at the same point also produce a click, so a tap that hits makes three entries.
  void tap(double x, double y) {
    stage->injectMouseDown(x, y);
    stage->injectMouseUp(x, y);
  }
};

}  // namespace

TEST_F(ButtonTest, TheButtonIsTheTargetOfTapsOnItsPictureAndLabel) {
  auto group = std::make_shared<Layer>();
  stage->addChild(group);
  auto first = std::make_shared<Button>(box(80, 40));
  first->setId(7);
  first->setLable("OK");
  group->addChild(first);
  auto second = std::make_shared<Button>(box(80, 40));
  second->setId(9);
  // The pictures cover x from 0 to 80 and from 100 to 180, so the tap at 95 falls in the gap and
  // adds nothing: two hits of three events make the six below.
  second->setX(100);
  group->addChild(second);
  Taps taps;
  taps.listenOn(*group);

  tap(5, 5);     // the label's corner
  tap(150, 30);  // the second picture
  tap(95, 20);   // between them
  ASSERT_EQ(taps.entries.size(), 6u);
  const char* types[] = {"mouseDown", "mouseUp", "click"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(taps.entries[i].type, types[i]);
    EXPECT_EQ(taps.entries[i].target, static_cast<platform::EventDispatcher*>(first.get()));
    EXPECT_EQ(taps.entries[3 + i].target, static_cast<platform::EventDispatcher*>(second.get()));
  }
  // A listener on the group can thus tell its buttons apart by casting the target and reading its
  // id.
  EXPECT_EQ(dynamic_cast<Button*>(taps.entries[2].target)->id(), 7);
  EXPECT_EQ(dynamic_cast<Button*>(taps.entries[5].target)->id(), 9);
}

TEST_F(ButtonTest, AButtonOffTheStageTakesNoTouches) {
  Button button(box(10, 10));
  EXPECT_FALSE(button.mouseEnabled());
  EXPECT_FALSE(button.mouseChildren());
  EXPECT_EQ(button.numChildren(), 2);  // picture, then label
  EXPECT_EQ(button.getChildAt(1), button.label());
  // States given no picture of their own fall back to the up picture.
  EXPECT_EQ(button.overState(), button.upState());
  EXPECT_EQ(button.hitState(), button.upState());
}

TEST_F(ButtonTest, ALabelOnlyButtonTakesTapsOnItsLabel) {
  auto button = std::make_shared<Button>();
  button->setLable("确定 OK");
  button->setLableColor(0xFFFFFF);
  stage->addChild(button);
  Taps taps;
  taps.listenOn(*button);
  double w = button->label()->width();
  ASSERT_GT(w, 20);
  // Text width depends on the font, so both taps are placed from the measured width: one just
  // inside the label, one 20 past its end.
  tap(w - 3, 5);
  tap(w + 20, 5);
  ASSERT_EQ(taps.entries.size(), 3u);
  EXPECT_EQ(taps.entries[2].target, static_cast<platform::EventDispatcher*>(button.get()));
  EXPECT_EQ(button->label()->getTextFormat().color, 0xFFFFFFu);
  EXPECT_EQ(button->label()->getTextFormat().size, 20);
}

TEST_F(ButtonTest, AHitPictureWidensTheAreaUnseen) {
  auto hit = box(200, 200);
  auto button = std::make_shared<Button>(box(50, 50), nullptr, nullptr, hit);
  stage->addChild(button);
  // The hit picture lies at the bottom of the button and is fully transparent, yet it still
  // catches taps.
  EXPECT_EQ(button->getChildAt(0), hit);
  EXPECT_EQ(hit->alpha(), 0);
  Taps taps;
  taps.listenOn(*button);
  // Outside the 50 by 50 picture but inside the 200 by 200 hit area.
  tap(150, 150);
  ASSERT_EQ(taps.entries.size(), 3u);
  EXPECT_EQ(taps.entries[2].target, static_cast<platform::EventDispatcher*>(button.get()));
}

TEST_F(ButtonTest, DisposeEndsItsPictures) {
  auto up = std::make_shared<Item>();
  auto down = std::make_shared<Item>();
  auto button = std::make_shared<Button>(up, nullptr, down);
  stage->addChild(button);
  // Replaced pictures end; the one kept stays.
  auto next = std::make_shared<Item>();
  // Only `up` is missing from the new set, so it alone is disposed; `down` is passed again and
  // must survive.
  button->setButton(next, nullptr, down);
  EXPECT_TRUE(up->disposeed());
  EXPECT_FALSE(down->disposeed());
  EXPECT_EQ(button->getChildAt(0), next);
  // Removing the button also ends its present pictures and lets go of them. The test's own
  // pointers keep them readable for the checks.
  button->remove();
  EXPECT_TRUE(next->disposeed());
  EXPECT_TRUE(down->disposeed());
  EXPECT_EQ(button->upState(), nullptr);
}
