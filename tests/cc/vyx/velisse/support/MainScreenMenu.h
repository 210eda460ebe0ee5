#pragma once

#include <functional>

#include "cc/vyx/velisse/item/main/MenuBtn.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "platform/display/Stage.h"
#include "support/ScreenTap.h"

namespace velisse_test {

// The live main screen's menu button of a function; null when the menu has none.
inline cc::vyx::velisse::item::MenuBtnPtr menuButton(int id) {
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  if (!main) return nullptr;
  for (const auto& b : main->menu()->buttons())
    if (b->id() == id) return b;
  return nullptr;
}

// Swipes the menu a page on, as a finger does, until the function's button can be tapped;
// `frame` runs one frame. False when it never shows.
inline bool bringMenuEntry(platform::Stage& stage, int id, const std::function<void()>& frame) {
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  auto button = menuButton(id);
  if (!main || !button) return false;
  auto menu = main->menu();
  double y = menu->y() + menu->height() / 2;
  double w = stage.stageWidth();
  for (int page = 0; page < 8; ++page) {
    if (testsupport::ScreenTap::find(stage, *button)) return true;
    testsupport::ScreenTap::swipe(stage, {w * 0.8, y}, {w * 0.15, y}, 4, frame);
    // The page slides into place.
    for (int i = 0; i < 30; ++i) frame();
  }
  return static_cast<bool>(testsupport::ScreenTap::find(stage, *button));
}

}  // namespace velisse_test
