/*
 * Gives the account screens their length checks, message box, stage size and the way into the game
 * after a login.
 */
#include "cc/vyx/velisse/utils/AccountUtil.h"

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "platform/core/Unicode.h"
#include "vorn/system/System.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::utils {

std::size_t AccountUtil::length(std::string_view text) {
  return platform::Unicode::utf16Length(text);
}

bool AccountUtil::within(std::string_view text, std::size_t least, std::size_t most) {
  std::size_t n = length(text);
  // Both ends are included: with 4 and 16, lengths 4 and 16 pass, 3 and 17 do not.
  return n >= least && n <= most;
}

void AccountUtil::tell(const std::string& text) {
  Navigator::pop(item::AlertTip::show(text, TIP_TITLE, 2), true, vorn::ui::AlignMode::CENTER);
}

double AccountUtil::stageWidth() {
  auto app = vorn::system::System::app();
  return app ? app->width() : 0;
}

double AccountUtil::stageHeight() {
  auto app = vorn::system::System::app();
  return app ? app->height() : 0;
}

void AccountUtil::enterGame() {
  // The role and its tasks must be set before this call, as neither is tested; a null task is
  // allowed and leads to GAME.
  const auto& task = data::UserData::getInstance()->role()->tasks()->task();
  Navigator::flow(task && task->id() == 1 ? Navigator::GAME_TASKING : Navigator::GAME);
}

}  // namespace cc::vyx::velisse::utils
