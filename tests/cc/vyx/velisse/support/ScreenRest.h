#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/Tweener.h"

namespace velisse_test {

// A picture's file that is not there never arrives (a test's tables may name none).
inline bool neverArrives(const cc::vyx::velisse::item::Image& picture) {
  const auto* entry = std::get_if<cc::vyx::velisse::utils::AssetDataPtr>(&picture.source());
  if (!entry || !*entry) return false;
  std::string path = (*entry)->path();
  if (path.starts_with("file://")) path = path.substr(7);
  return !std::filesystem::exists(path);
}

// Every picture given a source shows it, and every frame has its pieces.
inline bool picturesIn(const platform::DisplayObject& o) {
  if (const auto* picture = dynamic_cast<const cc::vyx::velisse::item::Image*>(&o)) {
    if (!std::holds_alternative<std::monostate>(picture->source()) && picture->width() <= 0 &&
        !neverArrives(*picture))
      return false;
  }
  if (const auto* frame = dynamic_cast<const cc::vyx::velisse::item::Scale9Grid*>(&o)) {
    if (frame->numChildren() == 0) return false;
  }
  if (const auto* box = o.asContainer()) {
    for (const auto& child : box->children())
      if (child->visible() && !picturesIn(*child)) return false;
  }
  return true;
}

// A job story whose line is typed out and waits for the player's tap: its presentation runs on
// (the story played before the job's steps), but the screen stands still.
inline bool jobStoryWaits() {
  auto layer = cc::vyx::velisse::Navigator::popup();
  if (!layer) return false;
  for (int i = 0; i < layer->numChildren(); ++i)
    if (auto story = std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertWorkStoryItem>(
            layer->getChildAt(i)))
      return !story->finished() && story->dialogs() && story->dialogs()->complete();
  return false;
}

// What keeps a screen from rest, as the screen checks take it: a screen coming or going, a
// popup or band sliding in, a presentation (flying chips) under way (a job story waiting for a
// tap is at rest), the busy indicator, a picture still loading. Empty at rest.
inline std::string unrest(const platform::DisplayObject& stage) {
  using cc::vyx::velisse::Navigator;
  auto nav = Navigator::getInstance();
  if (nav->proBar()) return "the busy indicator is up";
  auto main = Navigator::main();
  if (main && main->numChildren() > 1) return "a screen is coming or going";
  for (const platform::DisplayObjectPtr& moving :
       {platform::DisplayObjectPtr(nav->ui()), platform::DisplayObjectPtr(nav->alert()),
        platform::DisplayObjectPtr(nav->band())})
    if (moving && platform::Tweener::isTweening(moving)) return moving->className() + " is moving";
  if (cc::vyx::velisse::action::Action::runningCount() > (jobStoryWaits() ? 1u : 0u))
    return "a presentation is under way";
  if (!picturesIn(stage)) return "a picture is still loading";
  return "";
}

}  // namespace velisse_test
