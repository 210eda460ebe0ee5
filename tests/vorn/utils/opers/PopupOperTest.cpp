/*
 * Checks that a popup operation lasts as long as its popup is on the stage. Executing it puts the
 * popup on the manager's layer, and taking the popup off the stage by any of the tested routes
 * completes it. The fixture builds a stage with an application sprite and a popup layer and
 * registers both with the manager, a singleton it disposes before and after each test.
 */
#include "vorn/utils/opers/PopupOper.h"

#include <gtest/gtest.h>

#include <functional>

#include "OperTestSupport.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "vorn/utils/PopupManager.h"

using opers_test::EventLog;
using opers_test::FrameTest;
using vorn::events::OperationEvent;
using vorn::utils::PopupManager;
using vorn::utils::opers::Oper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::PopupOper;
using vorn::utils::opers::Queue;

namespace {

class PopupOperTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Clears what an earlier test may have left in the manager before it is given new layers.
    PopupManager::getInstance()->dispose();
    platform::StageOptions o;
    o.backend = platform::StageOptions::Backend::None;
    // Kept off the main loop, so the frames run by these tests drive the queue and not this stage.
    o.attachToLoop = false;
    stage = platform::Stage::create(o);
    application = std::make_shared<platform::Sprite>();
    popupLayer = std::make_shared<platform::Sprite>();
    // Both sprites have to be on the stage, because leaving it is what the operation waits for.
    // The layer goes in second and so lies above the application.
    stage->addChild(application);
    stage->addChild(popupLayer);
    PopupManager::initialize(application, popupLayer);
  }
  void TearDown() override {
    PopupManager::getInstance()->dispose();
    FrameTest::TearDown();
  }

  std::shared_ptr<platform::Stage> stage;
  std::shared_ptr<platform::Sprite> application;
  std::shared_ptr<platform::Sprite> popupLayer;
};

}  // namespace

TEST_F(PopupOperTest, ShowsThePopupAndEndsWhenItLeavesTheStageHoweverItIsRemoved) {
  using Removal = std::function<void(const std::shared_ptr<platform::Sprite>&)>;
  // Four routes off the stage, the last of which removes the layer and never touches the popup
  // itself.
  const std::pair<const char*, Removal> removals[] = {
      {"detached", [](const auto& p) { p->parent()->removeChild(p); }},
      {"by the manager", [](const auto& p) { PopupManager::getInstance()->removePopup(p); }},
      {"with every popup", [](const auto&) { PopupManager::getInstance()->removeAllPopup(); }},
      {"with its layer", [this](const auto&) { stage->removeChild(popupLayer); }},
  };
  for (const auto& [name, remove] : removals) {
    // Puts the layer back if an earlier case took it away, so the order of the cases does not
    // matter.
    if (!popupLayer->parent()) stage->addChild(popupLayer);
    auto popup = std::make_shared<platform::Sprite>();
    auto op = std::make_shared<PopupOper>(popup);
    EventLog events;
    events.watch(*op);
    op->execute();
    EXPECT_EQ(popup->parent(), popupLayer) << name;
    // A count of 1 in every round also shows that the previous popup was struck off, even when it
    // was detached without the manager.
    EXPECT_EQ(PopupManager::getInstance()->popupUpCount(), 1) << name;
    EXPECT_EQ(op->step(), Oper::RUN) << name;
    remove(popup);
    EXPECT_EQ(op->step(), Oper::END) << name;
    EXPECT_EQ(events.types.back(), OperationEvent::OPERATION_COMPLETE) << name;
  }
}

TEST_F(PopupOperTest, AnEndedPopupStepNoLongerListens) {
  auto popup = std::make_shared<platform::Sprite>();
  // With false as the third argument the popup is still shown on the layer, but the manager's
  // count stays at 0.
  auto op = std::make_shared<PopupOper>(popup, nullptr, false);
  EventLog events;
  events.watch(*op);
  op->execute();
  EXPECT_EQ(PopupManager::getInstance()->popupUpCount(), 0);
  popupLayer->removeChild(popup);
  // The first removal has ended the operation. Adding and removing the popup again would log
  // another completion if it still listened; two entries are the start and one completion.
  popupLayer->addChild(popup);
  popupLayer->removeChild(popup);
  EXPECT_EQ(events.types.size(), 2u);
}

TEST_F(PopupOperTest, InAQueueTheNextStepWaitsForThePopup) {
  auto popup = std::make_shared<platform::Sprite>();
  auto step = std::make_shared<PopupOper>(popup);
  auto next = std::make_shared<opers_test::Manual>();
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{step, next});
  auto owner = own(queue);
  // Five passes are more than an operation that ends at once would need, so the next step is held
  // back by the popup alone.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(next->step(), Oper::NONE);
  popupLayer->removeChild(popup);
  // The removal ended the step between passes. As with any ended child, a pass goes to dropping
  // it, and after the second one the next step is running.
  frame();
  frame();
  EXPECT_EQ(next->step(), Oper::RUN);
}
