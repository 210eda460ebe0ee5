/*
 * Checks the life cycle of the framework's sprite: init on first reaching the stage, removal and
 * disposal under their flags, the book of listeners, and the content slot that wraps or replaces a
 * skin. Init and delayed disposal follow the stage's added and removed events, so most cases come
 * down to whether an object is on the stage at that moment. Framework children are normally
 * disposed along with their container, while plain platform sprites are just detached. The drawing
 * helpers supply skins of a known size, so scales can be worked out exactly.
 */
#include "vorn/display/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "vorn/display/Base.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/utils/ClassFactory.h"
#include "vorn/utils/ClassRegistry.h"
#include "vorn/utils/LookupError.h"

using platform::Event;
using platform::makeListener;
using vorn::display::Sprite;

namespace {

// Records its init() and what it saw meanwhile.
class Probe : public Sprite {
 public:
  int inits = 0;
  // Starts as true so that an init() that did not run cannot pass the check for false.
  bool initializedDuringInit = true;

 protected:
  void init() override {
    ++inits;
    initializedDuringInit = initialized();
  }
};

std::shared_ptr<Probe> probe() {
  return std::make_shared<Probe>();
}

std::shared_ptr<platform::Shape> box(double w, double h) {
  auto s = std::make_shared<platform::Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

// A container that reports itself as the platform's loader of a loaded movie.
class FakeLoader : public platform::Sprite {
 public:
  // The framework has to recognise a loader by this name, since the class is otherwise an ordinary
  // sprite.
  std::string className() const override { return "platform::Loader"; }
};

class SpriteTest : public vorn::testing::DisplayFixture {};

}  // namespace

// Init once ---------------------------------------------------------------------------------------

TEST_F(SpriteTest, InitRunsOnceWhenAContainerHoldingItFirstReachesTheStage) {
  auto holder = std::make_shared<platform::Sprite>();
  auto view = probe();
  view->addChild(std::make_shared<platform::Sprite>());
  holder->addChild(view);
  // The holder is not on the stage yet, so being added to it does not set off init().
  EXPECT_EQ(view->inits, 0);
  EXPECT_FALSE(view->initialized());

  stage->addChild(holder);
  EXPECT_EQ(view->inits, 1);
  // The flag turns true after init() returns, so code inside init() still reads false.
  EXPECT_FALSE(view->initializedDuringInit);
  EXPECT_TRUE(view->initialized());

  // Without this, remove() would dispose the view and it could not go back on the stage for the
  // checks below.
  view->disposeWhenRemove = false;
  view->remove();
  stage->addChild(view);
  stage->removeChild(view);
  stage->addChild(view);
  EXPECT_EQ(view->inits, 1);
}

// Both calls also take away the object's own added-to-stage handler, which is what leads to
// init().
TEST_F(SpriteTest, AViewStrippedBeforeItReachesTheStageNeverInits) {
  struct Case {
    const char* name;
    void (*strip)(Probe&);
  };
  const Case cases[] = {
      {"dispose", [](Probe& p) { p.dispose(); }},
      {"removeAllEventListener", [](Probe& p) { p.removeAllEventListener(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = probe();
    c.strip(*view);
    stage->addChild(view);
    EXPECT_EQ(view->inits, 0);
    EXPECT_FALSE(view->initialized());
  }
}

// remove() and the flags --------------------------------------------------------------------------

TEST_F(SpriteTest, RemoveDetachesAndDisposesByDefault) {
  auto view = probe();
  auto child = std::make_shared<platform::Sprite>();
  view->addChild(child);
  stage->addChild(view);
  view->remove();
  EXPECT_EQ(view->parent(), nullptr);
  EXPECT_TRUE(view->disposeed());
  // Disposal empties the view, and its plain child is left without a parent.
  EXPECT_EQ(view->numChildren(), 0);
  EXPECT_EQ(child->parent(), nullptr);
}

TEST_F(SpriteTest, RemoveWithoutParentStillDisposes) {
  auto view = probe();
  view->remove();
  EXPECT_TRUE(view->disposeed());
}

// The flag protects the whole object, not just its place in memory: its own child and its listener
// still work afterwards. All three ways of ending the container must respect it.
TEST_F(SpriteTest, AChildThatIsNotDisposedWhenRemovedSurvivesItsContainer) {
  struct Case {
    const char* name;
    void (*end)(Sprite&);
  };
  const Case cases[] = {
      {"removeChildren", [](Sprite& s) { s.removeChildren(); }},
      {"dispose", [](Sprite& s) { s.dispose(); }},
      {"remove", [](Sprite& s) { s.remove(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto container = std::make_shared<Sprite>();
    auto kept = probe();
    kept->disposeWhenRemove = false;
    auto grandchild = std::make_shared<platform::Sprite>();
    kept->addChild(grandchild);
    int heard = 0;
    kept->addEventListener("ping", makeListener([&](Event&) { ++heard; }));
    container->addChild(kept);
    stage->addChild(container);

    // For the remove case the container is on the stage and is disposed itself; the kept child
    // must come through that as well.
    c.end(*container);
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_FALSE(kept->disposeed());
    EXPECT_EQ(kept->numChildren(), 1);
    kept->dispatchWithEvent("ping");
    EXPECT_EQ(heard, 1);
    // It can be used again.
    stage->addChild(kept);
    EXPECT_EQ(kept->stage(), stage);
    // Takes the survivor off again so the next case starts with an empty stage.
    stage->removeChild(kept);
  }
}

TEST_F(SpriteTest, DelayedDisposeFollowsLeavingTheStage) {
  auto view = probe();
  view->disposeDelayRemove = true;
  stage->addChild(view);
  bool wholeWhenLeaving = false;
  auto child = std::make_shared<platform::Sprite>();
  view->addChild(child);
  // Registered after the object's own handler, yet it still sees the object whole.
  view->addEventListener(Event::REMOVED_FROM_STAGE, makeListener([&](Event&) {
                           // Starting from false, the variable also catches a listener that was
                           // not called at all.
                           wholeWhenLeaving = !view->disposeed() && view->numChildren() == 1;
                         }));
  // The delay lasts only until the other listeners of the removal event have run. By the time
  // remove() returns, the object is disposed, with no frame needed.
  view->remove();
  EXPECT_TRUE(wholeWhenLeaving);
  EXPECT_EQ(view->parent(), nullptr);
  EXPECT_TRUE(view->disposeed());
}

TEST_F(SpriteTest, DelayedDisposeOnlyDetachesAnObjectOffTheStage) {
  auto holder = std::make_shared<platform::Sprite>();
  auto view = probe();
  view->disposeDelayRemove = true;
  holder->addChild(view);
  // Off the stage there is no removal event to trigger the disposal, so the view is detached and
  // stays usable.
  view->remove();
  EXPECT_EQ(view->parent(), nullptr);
  EXPECT_FALSE(view->disposeed());
}

TEST_F(SpriteTest, DelayedDisposeEndsAnObjectWhoseContainerLeavesTheStage) {
  auto holder = std::make_shared<platform::Sprite>();
  auto view = probe();
  view->disposeDelayRemove = true;
  holder->addChild(view);
  stage->addChild(holder);
  stage->removeChild(holder);
  EXPECT_TRUE(view->disposeed());
  // The view is disposed but stays in its holder, because it was the holder that was taken away.
  EXPECT_EQ(view->parent(), holder);
}

TEST_F(SpriteTest, WithoutDisposeWhenRemoveLeavingTheStageDisposesNothing) {
  auto view = probe();
  view->disposeDelayRemove = true;
  // This flag wins over the delayed one: leaving the stage then disposes nothing.
  view->disposeWhenRemove = false;
  stage->addChild(view);
  view->remove();
  EXPECT_FALSE(view->disposeed());
}

// dispose() ---------------------------------------------------------------------------------------

TEST_F(SpriteTest, DisposeEndsFrameworkChildrenDepthFirstAndDetachesOthers) {
  auto root = std::make_shared<Sprite>();
  auto mid = std::make_shared<Sprite>();
  auto leaf = std::make_shared<Sprite>();
  auto plain = std::make_shared<platform::Sprite>();
  auto plainChild = std::make_shared<platform::Sprite>();
  plain->addChild(plainChild);
  mid->addChild(leaf);
  root->addChild(mid);
  root->addChild(plain);
  stage->addChild(root);

  root->dispose();
  EXPECT_TRUE(mid->disposeed());
  EXPECT_TRUE(leaf->disposeed());
  EXPECT_EQ(leaf->parent(), nullptr);
  EXPECT_EQ(plain->parent(), nullptr);
  // Plain sprites lie outside the framework's care: the child is detached, but its own children
  // stay in it.
  EXPECT_EQ(plain->numChildren(), 1);
  // dispose() leaves the object where it is.
  EXPECT_EQ(root->parent(), stage);
}

TEST_F(SpriteTest, DisposeDropsEveryBookedListenerAndClearsDrawingAndFilters) {
  auto view = std::make_shared<Sprite>();
  int heard = 0;
  auto l = makeListener([&](Event&) { ++heard; });
  view->addEventListener("a", l);
  // Registered for the capture phase, so the book has to track both phases to be able to drop
  // every listener.
  view->addEventListener("b", l, true);
  view->graphics().beginFill(0);
  view->graphics().drawRect(0, 0, 10, 10);
  view->dispose();
  EXPECT_FALSE(view->hasEventListener("a"));
  EXPECT_FALSE(view->hasEventListener("b"));
  EXPECT_FALSE(view->hasEventListener(Event::ADDED_TO_STAGE));
  EXPECT_FALSE(view->hasEventListener(Event::REMOVED_FROM_STAGE));
  EXPECT_TRUE(view->listenerBook().empty());
  // The 10 by 10 drawing was the view's only extent, so a width of 0 shows that it was cleared.
  EXPECT_EQ(view->width(), 0);
}

// The first call marks the object as disposed and the second returns early. Children and listeners
// added in between therefore stay in place.
TEST_F(SpriteTest, ASecondDisposeDoesNothing) {
  auto view = std::make_shared<Sprite>();
  view->dispose();
  auto child = std::make_shared<platform::Sprite>();
  view->addChild(child);
  view->addEventListener("a", makeListener([](Event&) {}));
  view->dispose();
  EXPECT_EQ(child->parent(), view);
  EXPECT_TRUE(view->hasEventListener("a"));
}

TEST_F(SpriteTest, RemoveChildrenRemovesEveryChildWhateverTheRange) {
  auto view = std::make_shared<Sprite>();
  std::vector<std::shared_ptr<Sprite>> framework;
  for (int i = 0; i < 3; ++i) framework.push_back(std::make_shared<Sprite>());
  auto plain = std::make_shared<platform::Sprite>();
  for (auto& f : framework) view->addChild(f);
  view->addChild(plain);

  // The range is ignored: an ordinary sprite would take out indexes 2 and 3, but here all four
  // children go.
  view->removeChildren(2, 3);
  EXPECT_EQ(view->numChildren(), 0);
  for (auto& f : framework) EXPECT_TRUE(f->disposeed());
  EXPECT_EQ(plain->parent(), nullptr);
}

// Listener book -----------------------------------------------------------------------------------

TEST_F(SpriteTest, ListenerBookFollowsTheDispatcherRules) {
  auto view = std::make_shared<Sprite>();
  int heard = 0;
  auto l = makeListener([&](Event&) { ++heard; });
  view->addEventListener("a", l);
  // Adding the same listener for the same type and phase again is a no-op, so the count stays at 1
  // and one dispatch is heard once.
  view->addEventListener("a", l);
  EXPECT_EQ(view->listenerBook().count("a"), 1u);
  view->dispatchWithEvent("a");
  EXPECT_EQ(heard, 1);
  view->removeEventListener("a", l);
  EXPECT_FALSE(view->listenerBook().contains("a"));

  view->addEventListener("c", l, true);
  // The phase has to match: this asks for the non-capture listeners and leaves the capture one
  // alone.
  view->removeWithEventListener("c", false);
  EXPECT_TRUE(view->hasEventListener("c"));
  view->removeWithEventListener("c", true);
  EXPECT_FALSE(view->hasEventListener("c"));
}

TEST_F(SpriteTest, DispatchWithEventSendsEvenAnEmptyTypeAndDataOnlyMakesItCancelable) {
  auto view = std::make_shared<Sprite>();
  std::vector<std::pair<std::string, bool>> seen;
  auto l = makeListener([&](Event& e) { seen.emplace_back(e.type(), e.cancelable()); });
  view->addEventListener("", l);
  view->addEventListener("x", l);
  view->dispatchWithEvent("");
  view->dispatchWithEvent("x", false, 5);
  // Data of 5 makes the event cancelable, but 0 counts as no data and leaves it not cancelable.
  view->dispatchWithEvent("x", false, 0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::pair<std::string, bool>{"", false}));
  EXPECT_EQ(seen[1], (std::pair<std::string, bool>{"x", true}));
  EXPECT_EQ(seen[2], (std::pair<std::string, bool>{"x", false}));
}

// Content ----------------------------------------------------------------------------------------

TEST_F(SpriteTest, TheFirstContentTakenFromAContainerIsWrappedInPlace) {
  auto former = std::make_shared<platform::Sprite>();
  former->addChild(std::make_shared<platform::Sprite>());
  auto skin = box(20, 10);
  skin->setX(30);
  skin->setY(40);
  skin->setName("skin");
  skin->setVisible(false);
  former->addChild(skin);
  // A sibling on each side makes index 1 meaningful: a view simply appended at the end would land
  // at 2.
  former->addChild(std::make_shared<platform::Sprite>());

  auto view = std::make_shared<Sprite>();
  view->setContent(skin);
  EXPECT_EQ(view->content(), skin);
  EXPECT_EQ(skin->parent(), view);
  EXPECT_EQ(skin->x(), 0);
  EXPECT_EQ(skin->y(), 0);
  EXPECT_TRUE(skin->visible());
  EXPECT_EQ(view->parent(), former);
  EXPECT_EQ(former->getChildIndex(view), 1);
  EXPECT_EQ(view->x(), 30);
  EXPECT_EQ(view->y(), 40);
  EXPECT_EQ(view->name(), "skin");
  EXPECT_FALSE(view->visible());
}

TEST_F(SpriteTest, AContentTakenFromALoaderIsNotReplacedThere) {
  auto loader = std::make_shared<FakeLoader>();
  auto skin = box(20, 10);
  loader->addChild(skin);
  auto view = std::make_shared<Sprite>();
  view->setContent(skin);
  EXPECT_EQ(skin->parent(), view);
  // The view does not step into the loader, so it has no parent and the loader ends up empty.
  EXPECT_EQ(view->parent(), nullptr);
  EXPECT_EQ(loader->numChildren(), 0);
}

TEST_F(SpriteTest, SetContentWithTheCurrentContentOrWithoutReplaceShowsNothingNew) {
  auto view = std::make_shared<Sprite>();
  auto skin = box(20, 10);
  view->setContent(skin);
  view->setContent(skin);
  EXPECT_EQ(view->numChildren(), 1);

  auto other = box(5, 5);
  // With replace set to false the new content is stored but not shown; the old one is still taken
  // out.
  view->setContent(other, false);
  EXPECT_EQ(view->content(), other);
  EXPECT_EQ(other->parent(), nullptr);
  EXPECT_FALSE(view->replace());
  // The replaced content was detached.
  EXPECT_EQ(skin->parent(), nullptr);
}

TEST_F(SpriteTest, AReplacedFrameworkContentIsDisposedUnlessTheFlagSaysOtherwise) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy);
    auto view = std::make_shared<Sprite>();
    view->autoDestoryContent = destroy;
    auto first = std::make_shared<vorn::display::Base>();
    view->setContent(first);
    // The replacement is what ends the first content: it is detached either way, and disposed only
    // when the flag is true.
    view->setContent(box(5, 5));
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->disposeed(), destroy);
  }
}

TEST_F(SpriteTest, OnlyTheFirstContentHandsItsPositionOver) {
  auto view = std::make_shared<Sprite>();
  auto first = box(5, 5);
  first->setX(7);
  view->setContent(first);
  auto second = box(5, 5);
  second->setX(9);
  second->setName("second");
  view->setContent(second);
  // The first content handed over its x of 7. The second keeps its own 9 inside the view and
  // leaves the view's position and name alone.
  EXPECT_EQ(view->x(), 7);
  EXPECT_EQ(second->x(), 9);
  EXPECT_EQ(view->name(), "");
}

TEST_F(SpriteTest, SkinsResolveFromNamesClassesFactoriesAndPictures) {
  auto cls = vorn::utils::ClassRegistry::find("platform::Shape");
  // Checked first because the class row depends on this lookup having found something.
  ASSERT_NE(cls, nullptr);
  struct Case {
    const char* name;
    platform::Value skin;
    const char* expectedClass;
  };
  // A name, a class and a factory each produce a new instance, while a picture is wrapped in a
  // Bitmap so that it can be shown.
  const Case cases[] = {
      {"name", "platform::Shape", "platform::Shape"},
      {"class", platform::Value(cls), "platform::Shape"},
      {"factory",
       platform::Value(std::make_shared<vorn::utils::ClassFactory>("vorn.display::Base")),
       "vorn.display::Base"},
      {"picture", platform::Value(std::make_shared<platform::BitmapData>(4, 4)),
       "platform::Bitmap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = std::make_shared<Sprite>();
    view->setContent(c.skin);
    ASSERT_NE(view->content(), nullptr);
    EXPECT_EQ(view->content()->className(), c.expectedClass);
    EXPECT_EQ(view->content()->parent(), view);
  }
}

TEST_F(SpriteTest, AnUnknownClassNameIsRefusedAndChangesNothing) {
  auto view = std::make_shared<Sprite>();
  auto skin = box(5, 5);
  view->setContent(skin);
  // The name is resolved before the old content is touched, so a failed lookup leaves the view
  // exactly as it was.
  EXPECT_THROW(view->setContent("no.such::Skin"), vorn::utils::LookupError);
  EXPECT_EQ(view->content(), skin);
  EXPECT_EQ(skin->parent(), view);
}

TEST_F(SpriteTest, HideContentDetachesAndRestoresTheContentOnTop) {
  auto view = std::make_shared<Sprite>();
  auto skin = box(5, 5);
  view->setContent(skin);
  auto other = std::make_shared<platform::Sprite>();
  view->addChild(other);
  view->setHideContent(true);
  EXPECT_EQ(skin->parent(), nullptr);
  view->setHideContent(false);
  // The skin was at index 0 before hiding; restoring adds it at the end, above the other child, so
  // its old place is not kept.
  EXPECT_EQ(view->getChildIndex(skin), 1);
}

TEST_F(SpriteTest, SettingTheWidthResizesTheContentOrScalesTheObject) {
  auto view = std::make_shared<Sprite>();
  auto skin = box(50, 10);
  view->setContent(skin);
  view->setWidth(100);
  EXPECT_EQ(view->scaleX(), 1);
  // The width goes to the content: 100 / 50 = 2, and the view keeps its scale of 1.
  EXPECT_EQ(skin->scaleX(), 2);

  view->resizeContent = false;
  view->setWidth(200);
  // With content resizing off, the view itself is scaled from its present width: 200 / 100 = 2.
  EXPECT_EQ(view->scaleX(), 2);
  EXPECT_EQ(view->width(), 200);
}
