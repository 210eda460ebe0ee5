/*
 * Queues three steps on a DriverWalk: the study chooser, its first course's start story, and the
 * result. The first two tap an object looked up when the tap is made; the third has no action and
 * rests on its check. Screens are found afresh through the navigator's open alert, so no step
 * keeps a popup from an earlier one. dump() reads the same open alert, so it must be called while
 * the result is still up.
 */
#include "StudyWalk.h"

#include <string>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/stories/AlertStudyStoryItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyResultItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "support/ScreenTap.h"

namespace {

using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
namespace ui = cc::vyx::velisse::ui;
using Stage = std::weak_ptr<platform::Stage>;
using Target = std::function<platform::DisplayObjectPtr()>;

// Compared with a button's id(), not with its place in the menu.
constexpr int kStudyEntry = 2;

// Null both when no alert is open and when the open one is of another class, so callers test one
// pointer for both cases.
template <class T>
std::shared_ptr<T> open() {
  return std::dynamic_pointer_cast<T>(Navigator::getInstance()->alert());
}

// Stage and target are resolved when the action runs, not when the step is queued: the popup to
// tap does not exist yet at that time. An empty text means the tap was made.
std::function<std::string()> tapOn(const Stage& stage, Target target) {
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

platform::DisplayObjectPtr studyEntry() {
  auto main = ui::MainUI::ui();
  if (!main) return nullptr;
  for (const auto& b : main->menu()->buttons())
    if (b->id() == kStudyEntry) return b;
  return nullptr;
}

std::string pictureOf(const item::Image& image) {
  // The source is a variant. Another alternative, or a null pointer in this one, gives an empty
  // path.
  const auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&image.source());
  return entry && *entry ? (*entry)->path() : "";
}

nlohmann::json buttonOf(const item::ButtonPtr& button) {
  return {{"visible", button->visible()}, {"x", button->x()}, {"y", button->y()}};
}

}  // namespace

void StudyWalk::add(DriverWalk& walk, const std::shared_ptr<platform::Stage>& stage,
                    const std::function<void()>& atResult) {
  Stage weak = stage;
  walk.add({"study: the chooser", tapOn(weak, studyEntry), [] {
              auto chooser = open<item::AlertStudyItem>();
              return chooser && !chooser->cards().empty();
            }});
  // The start story's first line is checked, then the story is played through.
  DriverWalk::Step story{"study: the start story",
                         tapOn(weak,
                               [] {
                                 // Index 0 relies on the chooser step's check, which holds only
                                 // once the card list is not empty.
                                 auto chooser = open<item::AlertStudyItem>();
                                 return chooser ? platform::DisplayObjectPtr(chooser->cards()[0])
                                                : nullptr;
                               }),
                         [] {
                           auto shown = open<item::AlertStudyStoryItem>();
                           return shown && shown->dialogs() && shown->dialogs()->mouseEnabled() &&
                                  !Navigator::getInstance()->proBar();
                         }};
  story.passing = true;
  walk.add(story);
  DriverWalk::Step result{"study: the result", nullptr, [] {
                            auto shown = open<item::AlertStudyResultItem>();
                            return shown && !shown->presenting() &&
                                   shown->continueButton()->visible();
                          }};
  result.storiesPlay = true;
  result.then = atResult;
  walk.add(result);
}

nlohmann::json StudyWalk::dump() {
  auto shown = open<item::AlertStudyResultItem>();
  // Becomes JSON null, so a dump without a result differs from one with blank fields.
  if (!shown) return nullptr;
  const auto& chip = shown->abilityChip();
  // What the role holds, for the rows to be read against.
  const auto& role = cc::vyx::velisse::data::UserData::getInstance()->role();
  const auto& study = role->study();
  auto girl = role->girls()->getGirl(study->gfId());
  // The study's type picks which of the girl's abilities is read. Without the girl, or without
  // that ability, both ability values below are -1.
  auto ability = girl ? girl->ability()->getAbilityData(study->type()) : nullptr;
  auto line = study->current();
  nlohmann::json held = {{"ability", ability ? ability->ovalue() : -1},
                         {"abilityPercent", ability ? ability->percent() : -1},
                         {"course", line ? line->percent() : -1},
                         {"level", line ? line->value() : -1},
                         {"won", study->wined()}};
  // The chip may have no number, and a number may have no value; both are written as an empty
  // string.
  return {{"role", held},
          {"ability", chip->number() ? chip->number()->value().value_or("") : ""},
          {"abilityBar", shown->abilityBar()->percent()},
          {"course", shown->courseChip()->value()},
          {"courseBar", shown->courseBar()->percent()},
          {"stamp", pictureOf(*shown->stamp())},
          {"badge", shown->badge()->visible()},
          {"continue", buttonOf(shown->continueButton())},
          {"angel", buttonOf(shown->angelButton())}};
}
