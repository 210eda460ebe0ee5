/*
 * Ties an operation to a popup's stay on the stage: execute() shows it and listens for its
 * removal, which calls result(). The listener is dropped by end() or, if the operation goes away
 * without ending, by the destructor.
 */
#include "vorn/utils/opers/PopupOper.h"

#include "vorn/utils/PopupManager.h"

namespace vorn::utils::opers {

PopupOper::PopupOper(platform::DisplayObjectPtr popup, platform::DisplayObjectPtr owner, bool modal,
                     std::string centerMode, std::optional<platform::Point> offest)
    : popup_(std::move(popup)),
      owner_(std::move(owner)),
      modal_(modal),
      centerMode_(std::move(centerMode)),
      offest_(offest) {}

PopupOper::~PopupOper() {
  stopListening();
}

void PopupOper::execute() {
  auto hold = self();
  Oper::execute();
  if (!popup_) return;
  PopupManager::getInstance()->showPopup(popup_, owner_, modal_, centerMode_, offest_);
  stopListening();
  // Weak, so the popup's listener does not keep the operation alive.
  std::weak_ptr<Oper> weak = self();
  onRemoved_ = platform::makeListener([weak](platform::Event&) {
    if (auto oper = weak.lock()) oper->result();
  });
  listenedTo_ = popup_;
  popup_->addEventListener(platform::Event::REMOVED_FROM_STAGE, onRemoved_);
}

void PopupOper::end(const platform::Value& value) {
  Oper::end(value);
  // Runs after the disposal has cleared popup_, so it finds the popup through listenedTo_.
  stopListening();
}

void PopupOper::dispose() {
  popup_.reset();
  owner_.reset();
  Oper::dispose();
}

void PopupOper::stopListening() {
  auto popup = listenedTo_.lock();
  listenedTo_.reset();
  if (popup && onRemoved_)
    popup->removeEventListener(platform::Event::REMOVED_FROM_STAGE, onRemoved_);
  onRemoved_.reset();
}

}  // namespace vorn::utils::opers
