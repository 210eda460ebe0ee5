/*
 * Wraps the story popup as a step: execute() places it, run() polls it until it has finished, and
 * dispose() takes it away.
 */
#include "cc/vyx/velisse/utils/EventStoryOper.h"

#include <utility>

#include "cc/vyx/velisse/Navigator.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::utils {

EventStoryOper::EventStoryOper(std::int32_t type, std::string id)
    : type_(type), id_(std::move(id)) {}

void EventStoryOper::execute() {
  popup_ = std::make_shared<item::AlertEventStoryItem>(type_, id_);
  Navigator::pop(popup_, true, vorn::ui::AlignMode::CENTER);
  Oper::execute();
}

void EventStoryOper::run(int) {
  if (step() == RUN && popup_ && popup_->finished()) result();
}

void EventStoryOper::dispose() {
  Oper::dispose();
  // Moving the pointer out empties popup_ before remove() runs, so a repeated dispose() finds
  // nothing to remove.
  if (auto popup = std::move(popup_)) popup->remove();
}

}  // namespace cc::vyx::velisse::utils
