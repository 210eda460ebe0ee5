/*
 * Draws a labelled box whose click sends the navigator back and, given a nonzero screen id, asks
 * for that screen once, on its first frame event.
 */
#include "cc/vyx/velisse/support/StandInItem.h"

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/support/StandInUI.h"
#include "platform/display/MouseEvent.h"

namespace velisse_test {

using cc::vyx::velisse::Navigator;

StandInItem::StandInItem(std::string name, int flowTo) : name_(std::move(name)), flowTo_(flowTo) {
  setSize(WIDTH, HEIGHT);
}

void StandInItem::init() {
  graphics().beginFill(0x402030, 0.9);
  graphics().drawRect(0, 0, WIDTH, HEIGHT);
  graphics().endFill();
  addChild(StandInUI::nameLabel(name_, 24, WIDTH, HEIGHT));
  addEventListener(platform::MouseEvent::CLICK,
                   guardedListener([](platform::Event&) { Navigator::flow(Navigator::CMD_BACK); }));
  if (flowTo_) {
    frame_ = guardedListener([this](platform::Event&) { firstFrame(); });
    addEventListener(platform::Event::ENTER_FRAME, frame_);
  }
}

void StandInItem::firstFrame() {
  // Unhooked before the flow call, so later frames cannot repeat the request.
  removeEventListener(platform::Event::ENTER_FRAME, frame_);
  frame_.reset();
  Navigator::flow(flowTo_);
}

void StandInItem::dispose() {
  // Null when flowTo_ is 0 or the first frame has already run.
  if (frame_) removeEventListener(platform::Event::ENTER_FRAME, frame_);
  frame_.reset();
  cc::vyx::velisse::item::AlertItem::dispose();
}

}  // namespace velisse_test
