#include "cc/vyx/velisse/item/jobs/AlertWorkPlayItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkExpandItem.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "platform/display/MouseEvent.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::item {

AlertWorkPlayItem::AlertWorkPlayItem() {
  auto contest = data::UserData::getInstance()->role()->job()->getType6();
  const auto* ids = contest ? contest->jobIds() : nullptr;
  if (ids && !ids->empty())
    card_ = std::make_shared<WorkItem>(0, data::Reply::textToInt(ids->front()), contest, false);
  // Sized by its card from the start: the navigator centres it by that size.
  setWidth(WIDTH);
  setHeight(CARD_Y + (card_ ? card_->height() : 0));
}

void AlertWorkPlayItem::explain() {
  auto text = Common::getConfigValue("ui", "WORK_PLAY", "value");
  auto title = Common::getConfigValue("ui", "TIP", "value");
  Navigator::pop(AlertTip::show(text, title, 2), true, vorn::ui::AlignMode::CENTER);
}

void AlertWorkPlayItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  if (card_) {
    card_->setY(CARD_Y);
    addChild(card_);
    // A preview: the whole card is deaf, so every tap on it is the popup's.
    card_->setInput(false);
    // The deaf card lets touches through: this takes them for the popup.
    addChildAt(WorkItem::touchArea(WIDTH, height()), 0);
  }
  close_ = AlertWorkExpandItem::closeButtonFor(WIDTH);
  addChild(close_);
  addEventListener(platform::MouseEvent::CLICK,
                   guardedListener([](platform::Event&) { explain(); }));
}

}  // namespace cc::vyx::velisse::item
