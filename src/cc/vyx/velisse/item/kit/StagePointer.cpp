/*
 * Registers a scroller's three listeners on the stage in two stages. listen() has to come first,
 * since it stores the stage and the listeners; follow() then adds the move and release ones,
 * unfollow() takes them off and close() ends both.
 */
#include "cc/vyx/velisse/item/kit/StagePointer.h"

#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::item {

StagePointer::~StagePointer() {
  close();
}

void StagePointer::listen(platform::Listener press, platform::Listener move,
                          platform::Listener release) {
  // The old listeners must come off before the members are overwritten, as removal passes the
  // stored ones.
  close();
  auto app = vorn::system::System::app();
  auto stage = app ? app->stage() : nullptr;
  if (!stage) return;
  stage_ = stage;
  press_ = std::move(press);
  move_ = std::move(move);
  release_ = std::move(release);
  stage->addEventListener(platform::MouseEvent::MOUSE_DOWN, press_);
}

void StagePointer::follow() {
  auto stage = stage_.lock();
  if (!stage || following_) return;
  following_ = true;
  stage->addEventListener(platform::MouseEvent::MOUSE_MOVE, move_);
  stage->addEventListener(platform::MouseEvent::MOUSE_UP, release_);
  stage->addEventListener(platform::Event::MOUSE_LEAVE, release_);
}

void StagePointer::unfollow() {
  if (!following_) return;
  // Cleared even when the stage is gone, so that a later follow() on a new stage is not refused.
  following_ = false;
  auto stage = stage_.lock();
  if (!stage) return;
  stage->removeEventListener(platform::MouseEvent::MOUSE_MOVE, move_);
  stage->removeEventListener(platform::MouseEvent::MOUSE_UP, release_);
  stage->removeEventListener(platform::Event::MOUSE_LEAVE, release_);
}

void StagePointer::close() {
  unfollow();
  if (auto stage = stage_.lock())
    stage->removeEventListener(platform::MouseEvent::MOUSE_DOWN, press_);
  stage_.reset();
}

platform::Point StagePointer::pointOf(const platform::Event& event) const {
  // A release through MOUSE_LEAVE may bring no mouse event; the stage's current pointer then
  // stands in.
  if (auto* mouse = dynamic_cast<const platform::MouseEvent*>(&event))
    return {mouse->stageX(), mouse->stageY()};
  auto stage = stage_.lock();
  return stage ? stage->pointer() : platform::Point{};
}

}  // namespace cc::vyx::velisse::item
