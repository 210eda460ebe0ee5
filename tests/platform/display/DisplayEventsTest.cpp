/*
 * Checks how events travel through a tree of display objects and how the tree announces changes to
 * itself. An event goes down from the root in the capture phase, reaches its target, and climbs
 * back if it bubbles. Joining or leaving a stage is announced to a whole subtree, parents first,
 * and handlers may alter the tree meanwhile without an object hearing the same change twice. Most
 * tests have listeners write short texts to a log and compare it with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/MainLoop.h"
#include "platform/display/FrameBroadcaster.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// A stage with no rendering backend that is not attached to the main loop, which is enough for
// tests that look at the tree and its events.
StagePtr logicStage() {
  StageOptions o;
  o.backend = StageOptions::Backend::None;
  o.attachToLoop = false;
  return Stage::create(o);
}

SpritePtr named(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  return s;
}

// Three levels, root over mid over leaf. The tree holds a pointer to all three, and the members
// are built before the constructor body links them.
struct Tree {
  SpritePtr root = named("root"), mid = named("mid"), leaf = named("leaf");
  Tree() {
    root->addChild(mid);
    mid->addChild(leaf);
  }
};

// Records "<name>:<phase>" for every node and phase of an event type.
struct PhaseLog {
  std::vector<std::string> entries;
  // Holds the listener handles for as long as the log exists.
  std::vector<Listener> keep;
  // Logs one entry per call, with "(c)" for listeners registered for capture, so such a listener
  // called in the wrong phase would show as "leaf:target(c)". The extra callback runs after the
  // entry is added and can therefore find its own call in entries.back(). The listener captures
  // this, so the log must not move or die while events are still dispatched.
  void watch(const SpritePtr& s, const std::string& type, bool capture,
             std::function<void(Event&)> extra = {}) {
    auto l = makeListener([this, name = s->name(), capture, extra](Event& e) {
      const char* phase = e.eventPhase() == EventPhase::Capturing  ? "capture"
                          : e.eventPhase() == EventPhase::AtTarget ? "target"
                                                                   : "bubble";
      entries.push_back(name + ":" + phase + (capture ? "(c)" : ""));
      if (extra) extra(e);
    });
    keep.push_back(l);
    s->addEventListener(type, l, capture);
  }
};

}  // namespace

TEST(DisplayEvents, PhasesRunCaptureTargetBubbleOverThreeLevels) {
  Tree t;
  PhaseLog log;
  // Six listeners are registered, but the leaf's capture listener stays silent, which leaves five
  // entries.
  for (const auto& s : {t.root, t.mid, t.leaf}) {
    log.watch(s, "ping", true);
    log.watch(s, "ping", false);
  }
  Event e("ping", true);
  t.leaf->dispatchEvent(e);
  // A capture listener on the target itself is not called.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"root:capture(c)", "mid:capture(c)",
                                                   "leaf:target", "mid:bubble", "root:bubble"}));
  EXPECT_EQ(e.target(), t.leaf.get());

  log.entries.clear();
  // An event that does not bubble still passes down through the ancestors' capture listeners.
  Event quiet("ping", false);
  t.leaf->dispatchEvent(quiet);
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"root:capture(c)", "mid:capture(c)", "leaf:target"}));
}

TEST(DisplayEvents, StoppingPropagationEndsTheEventAfterTheCurrentNodeInEachPhase) {
  struct Case {
    const char* stopAt;
    bool immediate;
    std::vector<std::string> expected;
  };
  const std::string rc = "root:capture(c)", mc = "mid:capture(c)", lt = "leaf:target",
                    mb = "mid:bubble";
  // With two listeners per node, a plain stop lets the second one on the same node run and an
  // immediate stop does not. Stopping at mid during capture thus gives rc, rc, mc, mc or rc, rc,
  // mc, and neither the leaf nor the bubble phase is reached.
  const std::vector<Case> cases = {
      {"mid:capture(c)", false, {rc, rc, mc, mc}},
      {"mid:capture(c)", true, {rc, rc, mc}},
      {"leaf:target", false, {rc, rc, mc, mc, lt, lt}},
      {"leaf:target", true, {rc, rc, mc, mc, lt}},
      {"mid:bubble", false, {rc, rc, mc, mc, lt, lt, mb, mb}},
      {"mid:bubble", true, {rc, rc, mc, mc, lt, lt, mb}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stopAt) + (c.immediate ? " immediate" : ""));
    Tree t;
    PhaseLog log;
    // Two listeners per node and phase; the first one reached at `stopAt` stops the event.
    bool stopped = false;
    for (const auto& s : {t.root, t.mid, t.leaf}) {
      for (bool capture : {true, false}) {
        for (int k = 0; k < 2; ++k) {
          log.watch(s, "pong", capture, [&log, &c, &stopped](Event& e) {
            // The entry for this call was added just before, so back() names the current node and
            // phase. Both listeners of a node log the same text; the flag makes sure that the
            // first one does the stopping.
            if (!stopped && log.entries.back() == c.stopAt) {
              stopped = true;
              if (c.immediate)
                e.stopImmediatePropagation();
              else
                e.stopPropagation();
            }
          });
        }
      }
    }
    Event e("pong", true);
    t.leaf->dispatchEvent(e);
    EXPECT_EQ(log.entries, c.expected);
  }
}

TEST(DisplayEvents, AddedAndRemovedBubbleFromTheChild) {
  auto parent = named("p");
  auto child = named("c");
  std::vector<std::string> seen;
  // The listener sits on the parent, yet the target it reports is the child that was added or
  // removed.
  auto l = makeListener(
      [&](Event& e) { seen.push_back(e.type() + "@" + e.targetAs<DisplayObject>()->name()); });
  parent->addEventListener(Event::ADDED, l);
  parent->addEventListener(Event::REMOVED, l);
  parent->addChild(child);
  EXPECT_EQ(child->parent(), parent);
  parent->removeChild(child);
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"added@c", "removed@c"}));
}

TEST(DisplayEvents, StageJoinAndLeaveReachTheWholeSubtreeParentsFirstOnce) {
  auto stage = logicStage();
  auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
  a->addChild(b);
  b->addChild(c);
  a->addChild(d);
  std::vector<std::string> log;
  std::vector<Listener> keep;
  for (const auto& owner : {a, b, c, d}) {
    DisplayObject* s = owner.get();  // a listener never owns the object it is registered on
    auto on = makeListener([&log, s](Event& e) {
      EXPECT_EQ(e.target(), s);
      // The suffix would reveal a handler that runs while its object has no stage. The expected
      // logs lack it for leaving too, so stage() must still be set while REMOVED_FROM_STAGE is
      // handled.
      log.push_back("+" + s->name() + (s->stage() ? "" : "(no stage)"));
    });
    auto off = makeListener(
        [&log, s](Event&) { log.push_back("-" + s->name() + (s->stage() ? "" : "(no stage)")); });
    keep.push_back(on);
    keep.push_back(off);
    owner->addEventListener(Event::ADDED_TO_STAGE, on);
    owner->addEventListener(Event::REMOVED_FROM_STAGE, off);
  }
  stage->addChild(a);
  EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b", "+c", "+d"}));
  EXPECT_EQ(c->stage(), stage);
  // The root of an object on the stage is the stage's direct child above it, not the stage itself.
  EXPECT_EQ(c->root(), a);

  log.clear();
  stage->removeChild(a);
  EXPECT_EQ(log, (std::vector<std::string>{"-a", "-b", "-c", "-d"}));
  EXPECT_EQ(c->stage(), nullptr);
  // Off the stage, the topmost ancestor takes that role, which here is again a.
  EXPECT_EQ(c->root(), a);

  // Moving a subtree within the stage leaves it and joins it again.
  stage->addChild(a);
  auto other = named("other");
  stage->addChild(other);
  log.clear();
  // Takes b and its child c from a to other. Both leave before either joins again, and a and d,
  // which stay where they are, hear nothing.
  other->addChild(b);
  EXPECT_EQ(log, (std::vector<std::string>{"-b", "-c", "+b", "+c"}));
}

TEST(DisplayEvents, ChildrenAddedDuringJoinAndRemovedDuringLeaveAreAnnouncedOnce) {
  auto stage = logicStage();
  auto view = named("view");
  auto late = named("late");
  int lateJoins = 0, lateLeaves = 0;
  late->addEventListener(Event::ADDED_TO_STAGE, makeListener([&](Event&) { ++lateJoins; }));
  late->addEventListener(Event::REMOVED_FROM_STAGE, makeListener([&](Event&) { ++lateLeaves; }));
  // Build children at the first arrival; dispose them on leaving, as views do.
  view->addEventListener(Event::ADDED_TO_STAGE,
                         makeListener([&](Event&) { view->addChild(late); }));
  view->addEventListener(Event::REMOVED_FROM_STAGE,
                         makeListener([&](Event&) { view->removeChildren(); }));
  stage->addChild(view);
  // The late child is added while view is being announced, so it could be reached twice: by its
  // own arrival and by the walk over view's children.
  EXPECT_EQ(lateJoins, 1);
  stage->removeChild(view);
  // The handler empties view before the late child's turn in the leaving walk; it must still hear
  // of leaving, once.
  EXPECT_EQ(lateLeaves, 1);
  EXPECT_EQ(view->numChildren(), 0);
  EXPECT_EQ(late->stage(), nullptr);
}

TEST(DisplayEvents, TheWholeSubtreeIsOnTheStageBeforeAnyOfItHearsOfIt) {
  auto stage = logicStage();
  auto view = named("view");
  auto pane = named("pane");
  auto gone = named("gone");
  auto late = named("late");
  view->addChild(pane);
  pane->addChild(gone);
  std::vector<std::string> log;
  std::vector<Listener> keep;
  for (const auto& owner : {view, pane, gone, late}) {
    DisplayObject* s = owner.get();
    keep.push_back(makeListener([&log, s](Event&) { log.push_back("+" + s->name()); }));
    owner->addEventListener(Event::ADDED_TO_STAGE, keep.back());
    keep.push_back(makeListener([&log, s](Event&) { log.push_back("-" + s->name()); }));
    owner->addEventListener(Event::REMOVED_FROM_STAGE, keep.back());
  }
  // The view builds into its pane as it arrives, and drops a child that has not heard yet.
  keep.push_back(makeListener([&](Event&) {
    // The pane has not been told yet, but it is already on the stage, because the whole subtree is
    // attached before the first handler runs.
    EXPECT_EQ(pane->stage(), stage);
    pane->addChild(late);
    log.push_back("late added");
    // Dropped before its turn came, so it hears neither of arriving nor of leaving.
    pane->removeChild(gone);
  }));
  view->addEventListener(Event::ADDED_TO_STAGE, keep.back());
  stage->addChild(view);
  // The logging listener was registered on view first, hence "+view" leads. The late child is
  // announced inside addChild, before "late added" is written, and the pane's own turn comes last
  // without repeating it.
  EXPECT_EQ(log, (std::vector<std::string>{"+view", "+late", "late added", "+pane"}));
  EXPECT_EQ(gone->stage(), nullptr);
  EXPECT_EQ(late->stage(), stage);
}

// A screen that builds on arrival puts its parts into a pane of its own that is still being
// announced: the parts arrive at once, so what they build is there when the screen's handler goes
// on, and they are not announced a second time when the pane's turn comes.
TEST(DisplayEvents, PartsAddedToAnArrivingPaneArriveAtOnce) {
  auto stage = logicStage();
  auto screen = named("screen");
  auto pane = named("pane");
  auto part = named("part");
  auto row = named("row");
  screen->addChild(pane);
  std::vector<std::string> log;
  part->addEventListener(Event::ADDED_TO_STAGE, makeListener([&](Event&) {
                           log.push_back("+part");
                           part->addChild(row);
                         }));
  row->addEventListener(Event::ADDED_TO_STAGE,
                        makeListener([&](Event&) { log.push_back("+row"); }));
  pane->addEventListener(Event::ADDED_TO_STAGE,
                         makeListener([&](Event&) { log.push_back("+pane"); }));
  screen->addEventListener(Event::ADDED_TO_STAGE, makeListener([&](Event&) {
                             log.push_back("+screen");
                             // By the time this call returns, part has arrived and its handler has
                             // added row, which has arrived too. The next line can therefore count
                             // on row being there.
                             pane->addChild(part);
                             log.push_back(row->stage() ? "row built" : "row missing");
                           }));
  stage->addChild(screen);
  EXPECT_EQ(log, (std::vector<std::string>{"+screen", "+part", "+row", "row built", "+pane"}));
  EXPECT_EQ(row->stage(), stage);
}

TEST(DisplayEvents, ARemovalInsideItsOwnLeaveHandlerIsNotAnnouncedTwice) {
  auto stage = logicStage();
  auto box = named("box");
  auto holder = named("holder");
  stage->addChild(holder);
  holder->addChild(box);
  int leaves = 0, removed = 0;
  box->addEventListener(Event::REMOVED, makeListener([&](Event&) { ++removed; }));
  box->addEventListener(Event::REMOVED_FROM_STAGE, makeListener([&](Event&) {
                          ++leaves;
                          // Asks for the same removal again while the outer one is still
                          // announcing it. The inner call must add no second REMOVED or
                          // REMOVED_FROM_STAGE, nor start the handler over.
                          holder->removeChild(box);
                        }));
  holder->removeChild(box);
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(holder->numChildren(), 0);
}

TEST(DisplayEvents, ContainerOperationsRefuseMisuseAndKeepOrder) {
  auto p = named("p");
  auto a = named("a"), b = named("b"), c = named("c");
  p->addChild(a);
  p->addChild(b);
  // The order is now c, a, b. Swapping c and b makes it b, a, c, and moving b to index 2 makes it
  // a, c, b.
  p->addChildAt(c, 0);
  EXPECT_EQ(p->getChildAt(0), c);
  EXPECT_EQ(p->getChildIndex(b), 2);
  EXPECT_EQ(p->getChildByName("a"), a);
  p->swapChildren(c, b);
  EXPECT_EQ(p->getChildAt(0), b);
  p->setChildIndex(b, 2);
  EXPECT_EQ(p->getChildAt(2), b);
  // Refusals return null and leave the tree alone. A container may not hold itself or an ancestor,
  // since that would close a loop of parents.
  EXPECT_EQ(p->addChild(p), nullptr);
  a->addChild(named("x"));
  EXPECT_EQ(a->getChildAt(0)->asContainer()->addChild(p), nullptr);  // an ancestor
  // Index 9 lies beyond the three children, so nothing is inserted.
  EXPECT_EQ(p->addChildAt(named("y"), 9), nullptr);
  EXPECT_EQ(p->getChildAt(-1), nullptr);
  EXPECT_EQ(p->removeChildAt(7), nullptr);
  // Looks below the direct children: x is a grandchild of p. A container also counts as containing
  // itself.
  EXPECT_TRUE(p->contains(a->getChildAt(0)));
  EXPECT_TRUE(p->contains(p.get()));
  // Adding a child of another container moves it.
  auto q = named("q");
  q->addChild(a);
  EXPECT_EQ(a->parent(), q);
  EXPECT_EQ(p->numChildren(), 2);
  // Both ends of the range are included, so (0, 0) removes one of the two remaining children.
  // Without arguments the call below removes the rest.
  p->removeChildren(0, 0);
  EXPECT_EQ(p->numChildren(), 1);
  p->removeChildren();
  EXPECT_EQ(p->numChildren(), 0);
}

TEST(DisplayEvents, EnterFrameReachesListenersOnAndOffTheStage) {
  auto stage = logicStage();
  auto on = named("on"), off = named("off");
  stage->addChild(on);
  int onCount = 0, offCount = 0;
  auto offListener = makeListener([&](Event&) { ++offCount; });
  on->addEventListener(Event::ENTER_FRAME, makeListener([&](Event&) { ++onCount; }));
  // This sprite is not added to the stage; the frame event comes to it through its registration
  // alone.
  off->addEventListener(Event::ENTER_FRAME, offListener);
  MainLoop::instance().runFrame();
  EXPECT_EQ(onCount, 1);
  EXPECT_EQ(offCount, 1);
  off->removeEventListener(Event::ENTER_FRAME, offListener);
  MainLoop::instance().runFrame();
  EXPECT_EQ(onCount, 2);
  EXPECT_EQ(offCount, 1);
  // A dropped object is not kept alive by the broadcast.
  std::weak_ptr<Sprite> gone = on;
  // The stage's hold on the sprite goes first and the test's own pointer second. If the object
  // lives on after that, its frame listener is what holds it.
  stage->removeChild(on);
  on.reset();
  EXPECT_TRUE(gone.expired());
  // The dropped sprite did not take its frame listener off, so this frame has to get past an
  // object that no longer exists.
  MainLoop::instance().runFrame();
}

TEST(DisplayEvents, TheStageKeepsItsSettingsAndDrivesTheFrameRate) {
  auto stage = logicStage();
  // The main loop is shared by the whole test program, so its rate is saved here and set back
  // below.
  double before = MainLoop::instance().frameRate();
  stage->setFrameRate(12);
  EXPECT_EQ(MainLoop::instance().frameRate(), 12);
  EXPECT_EQ(stage->frameRate(), 12);
  stage->setFrameRate(before);
  stage->setStageSize(640, 1136);
  EXPECT_EQ(stage->stageWidth(), 640);
  EXPECT_EQ(stage->stageHeight(), 1136);
  // Setting the stage size leaves the window alone; logicStage gives no size, so 600 is the
  // default.
  EXPECT_EQ(stage->windowWidth(), 600);
  stage->setFullScreenSize(1136, 640);
  EXPECT_EQ(stage->fullScreenWidth(), 1136);
  EXPECT_EQ(stage->fullScreenHeight(), 640);
  stage->setDisplayState(Stage::FULL_SCREEN_INTERACTIVE);
  EXPECT_EQ(stage->displayState(), "fullScreenInteractive");
  // The stage is its own stage and its own root.
  EXPECT_EQ(stage->stage(), stage);
  EXPECT_EQ(stage->root(), stage);
}
