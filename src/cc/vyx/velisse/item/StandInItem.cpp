/*
 * Draws the box and gives it two ways out, a click and, when it backs by itself, its first frame;
 * both end in the same CMD_BACK flow.
 */
#include "cc/vyx/velisse/item/StandInItem.h"

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/ui/StandInUI.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

StandInItem::StandInItem(std::string name, bool backs) : name_(std::move(name)), backs_(backs) {
  setSize(WIDTH, HEIGHT);
}

void StandInItem::init() {
  graphics().beginFill(0x402030, 0.9);
  graphics().drawRect(0, 0, WIDTH, HEIGHT);
  graphics().endFill();
  addChild(ui::StandInUI::nameLabel(name_, 24, WIDTH, HEIGHT));
  addEventListener(platform::MouseEvent::CLICK,
                   guardedListener([](platform::Event&) { Navigator::flow(Navigator::CMD_BACK); }));
  if (!backs_) return;
  // The listener is kept in a member because its own body has to name it for removal; removing it
  // before the flow makes it act on one frame only.
  frame_ = guardedListener([this](platform::Event&) {
    removeEventListener(platform::Event::ENTER_FRAME, frame_);
    frame_.reset();
    // Only while it is still the open popup: a flow meanwhile decided otherwise.
    if (Navigator::getInstance()->alert() == self()) Navigator::flow(Navigator::CMD_BACK);
  });
  addEventListener(platform::Event::ENTER_FRAME, frame_);
}

}  // namespace cc::vyx::velisse::item
