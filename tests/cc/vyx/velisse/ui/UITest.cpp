/*
 * Checks when a UI runs its init and in what order disposal takes its parts down. Screen copies
 * its cid and stage state into fields while it is built, so a test can compare those moments
 * later. Child looks at the watched queue from inside its own dispose, which shows whether the
 * queue was still filled then.
 */
#include "cc/vyx/velisse/ui/UI.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "vorn/display/DisplayFixture.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/Queue.h"

using cc::vyx::velisse::ui::UI;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::Oper;
using vorn::utils::opers::Queue;

namespace {

// Records what it reads of itself while it is built.
class Screen : public UI {
 public:
  Screen() { cidInConstructor = cid(); }
  int cidInConstructor = -1;
  int cidInInit = -1;
  bool onStageInInit = false;
  int inits = 0;

 protected:
  void init() override {
    ++inits;
    cidInInit = cid();
    onStageInInit = stage() != nullptr;
    addChild(std::make_shared<platform::Sprite>());
  }
};

// Tells whether its screen's queue still ran when it was disposed.
class Child : public UI {
 public:
  explicit Child(std::shared_ptr<Queue> watched) : watched_(std::move(watched)) {}
  bool queueAliveAtDispose = false;
  void dispose() override {
    // Without this guard a second dispose would read the queue again after it was emptied and
    // overwrite the recorded answer.
    if (disposeed()) return;
    queueAliveAtDispose = watched_->hasChildren();
    UI::dispose();
  }

 private:
  std::shared_ptr<Queue> watched_;
};

class UITest : public vorn::testing::DisplayFixture {};

}  // namespace

TEST_F(UITest, RootScreenIsBuiltOnTheStageBeforeItsCidIsSet) {
  auto main = std::make_shared<UI>();
  stage->addChild(main);

  auto screen = UI::create<Screen>(main);
  EXPECT_EQ(screen->parent(), main->contentPane());
  EXPECT_EQ(screen->inits, 1);
  EXPECT_TRUE(screen->onStageInInit);
  EXPECT_EQ(screen->numChildren(), 1);
  EXPECT_EQ(screen->cidInConstructor, 0);
  EXPECT_EQ(screen->cidInInit, 0);
  screen->setCid(8);
  EXPECT_EQ(screen->cid(), 8);
}

TEST_F(UITest, RootScreenOnAViewOffTheStageWaitsForTheStage) {
  auto main = std::make_shared<UI>();
  auto screen = UI::create<Screen>(main);
  EXPECT_EQ(screen->inits, 0);
  // Set before main reaches the stage, so the delayed init already sees 3 and not 0.
  screen->setCid(3);
  stage->addChild(main);
  EXPECT_EQ(screen->inits, 1);
  EXPECT_EQ(screen->cidInInit, 3);

  EXPECT_EQ(UI::create<Screen>(nullptr)->parent(), nullptr);
}

TEST_F(UITest, DisposeStopsTheQueueAfterTheChildren) {
  int calls = 0;
  auto queue = std::make_shared<Queue>(std::vector<vorn::utils::opers::OperPtr>{
      std::make_shared<FunctionOper>([&calls] { ++calls; }),
      std::make_shared<FunctionOper>([&calls] { ++calls; })});
  auto screen = UI::create<UI>(stage);
  auto child = std::make_shared<Child>(queue);
  screen->addChild(child);
  screen->setQueue(queue);
  queue->execute();
  // One run reaches the first function only. The second stays pending, so the queue still has
  // children when the screen goes.
  queue->run();
  EXPECT_EQ(calls, 1);

  screen->remove();
  EXPECT_TRUE(child->queueAliveAtDispose);
  EXPECT_TRUE(child->disposeed());
  EXPECT_EQ(screen->queue(), nullptr);
  EXPECT_FALSE(queue->hasChildren());
  // Further runs would reach the second function if the queue still held it, so calls staying at 1
  // shows it was dropped.
  for (int i = 0; i < 4; ++i) queue->run();
  EXPECT_EQ(calls, 1);
  screen->dispose();
}
