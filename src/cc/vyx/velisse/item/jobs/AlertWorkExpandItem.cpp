/*
 * Shows a single job card in a popup. The constructor already makes the card from the pending
 * story, because the popup's height depends on it, and init only places the card and adds the
 * close button.
 */
#include "cc/vyx/velisse/item/jobs/AlertWorkExpandItem.h"

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double CLOSE_INSET = 56;

}  // namespace

AlertWorkExpandItem::AlertWorkExpandItem() {
  const auto& story = data::UserData::getInstance()->role()->job()->story();
  if (auto job = story->data().as<data::JobData>())
    card_ = std::make_shared<WorkItem>(0, job->id(), job, false);
  // Sized by its card from the start: the navigator centres it by that size.
  setWidth(WIDTH);
  // A card 200 high makes the popup 232 high; without a card only the 32 above it remain.
  setHeight(CARD_Y + (card_ ? card_->height() : 0));
}

// Uses no member, so another popup can call it with its own width; the caller has to add the
// button to its display.
ButtonPtr AlertWorkExpandItem::closeButtonFor(double popupWidth) {
  auto button = std::make_shared<Button>(PictureUtil::image("ui/button/close_1.png"));
  button->setX(popupWidth - CLOSE_INSET);
  button->addEventListener(platform::MouseEvent::CLICK,
                           platform::makeListener([](platform::Event& event) {
                             // The popup's own tap must not hear it.
                             event.stopPropagation();
                             Navigator::flow(Navigator::CMD_BACK);
                           }));
  return button;
}

void AlertWorkExpandItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  if (card_) {
    card_->setY(CARD_Y);
    addChild(card_);
  }
  close_ = closeButtonFor(WIDTH);
  addChild(close_);
}

}  // namespace cc::vyx::velisse::item
