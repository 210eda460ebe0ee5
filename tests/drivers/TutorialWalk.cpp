#include "TutorialWalk.h"

#include <cstdlib>
#include <memory>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/naming/AlertNameTip.h"
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;

// Frames between two taps.
constexpr int TAP_REST = 3;
// The middle of the dialogue box's frame, below its name plate.
constexpr double BOX_TAP_Y = 145;

// The row a plot shows: the one its task saved, or its stage's first.
std::string rowShown(const item::AlertTaskingItem& plot) {
  const auto& task = cc::vyx::velisse::data::UserData::getInstance()->role()->tasks()->task();
  if (!task) return "";
  if (!task->taskId().empty()) return task->taskId();
  return Common::getConfigValue("sys_task", std::to_string(task->id()),
                                plot.stage() == 2 ? "need_plot" : "start_plot");
}

}  // namespace

TutorialWalk::TutorialWalk() {
  const char* stop = std::getenv("VELISSE_DRIVER_STOP_AT_ROW");
  stopRow_ = stop ? stop : "";
}

void TutorialWalk::tapAt(platform::Stage& stage, const platform::DisplayObject& target, double x,
                         double y) {
  auto at = target.localToGlobal({x, y});
  stage.injectMouseDown(at.x, at.y);
  stage.injectMouseUp(at.x, at.y);
  rest_ = TAP_REST;
}

bool TutorialWalk::step(platform::Stage& stage) {
  auto nav = Navigator::getInstance();
  auto story = std::dynamic_pointer_cast<item::AlertStoryItem>(nav->alert());
  // A job's story stands over the open popup, unknown to the navigator.
  if (auto layer = Navigator::popup(); !story && layer)
    for (int i = layer->numChildren() - 1; i >= 0 && !story; --i)
      if (auto job = std::dynamic_pointer_cast<item::AlertWorkStoryItem>(layer->getChildAt(i));
          job && !job->finished())
        story = job;
  if (!story) return false;
  // The tutorial's lines are written down, with the row each stands for.
  if (auto plot = std::dynamic_pointer_cast<item::AlertTaskingItem>(story)) {
    std::string row = rowShown(*plot);
    if (plot->dialogs() && (lines_.empty() || lines_.back()["row"] != row ||
                            lines_.back()["text"] != plot->dialogData()->text())) {
      lines_.push_back({{"row", row},
                        {"text", plot->dialogData()->text()},
                        {"function", Common::getConfigValue("sys_story", row, "function")}});
    }
    if (!stopRow_.empty() && row == stopRow_) return true;
  }
  if (rest_ > 0) {
    --rest_;
    return false;
  }
  // Nothing is tapped while a request waits for its reply.
  if (nav->proBar()) return false;
  auto layer = Navigator::popup();
  for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i) {
    if (auto prompt = std::dynamic_pointer_cast<item::AlertNameTip>(layer->getChildAt(i))) {
      const auto& ok = prompt->enterButton();
      if (ok && ok->width() > 0) tapAt(stage, *ok, ok->width() / 2, ok->height() / 2);
      return false;
    }
  }
  const auto& box = story->dialogs();
  if (box && box->mouseEnabled()) tapAt(stage, *box, box->width() / 2, BOX_TAP_Y);
  return false;
}
