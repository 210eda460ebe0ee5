/*
 * Runs a job story as one operation: execute() points the role at the story and opens the popup,
 * run() polls it, and dispose() takes it down. The popup pointer is the state these three share.
 */
#include "cc/vyx/velisse/utils/WorkStoryOper.h"

#include <utility>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::utils {

WorkStoryOper::WorkStoryOper(std::int32_t type, std::string id) : type_(type), id_(std::move(id)) {}

void WorkStoryOper::execute() {
  // Without a role the pointer is not written, yet the popup still opens.
  if (const auto& role = data::UserData::getInstance()->role()) {
    role->job()->story()->setType(type_);
    role->job()->story()->setOid(id_);
  }
  auto popup = std::make_shared<item::AlertWorkStoryItem>();
  popup_ = popup;
  Navigator::pop(popup, true, vorn::ui::AlignMode::CENTER);
  Oper::execute();
}

void WorkStoryOper::run(int) {
  if (step() == RUN && popup_ && popup_->finished()) result();
}

void WorkStoryOper::dispose() {
  Oper::dispose();
  // Moving the pointer out first makes popup() null before remove() runs, and a second dispose
  // finds nothing to remove.
  if (auto popup = std::move(popup_)) popup->remove();
}

}  // namespace cc::vyx::velisse::utils
