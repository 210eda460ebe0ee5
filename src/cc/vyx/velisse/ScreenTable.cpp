/*
 * Maps each screen id to how it is opened: the class name, whether it is a root or a popup, and
 * how forward and back steps treat the history and the screen already there. Small helpers build
 * the entries, and the map is made once, on the first lookup. Navigator::show() calls find() with
 * the current id and passes the entry to its root or popup branch, so a new id needs an entry here
 * as well as a registered class.
 */
#include "cc/vyx/velisse/ScreenTable.h"

#include <algorithm>
#include <unordered_map>

#include "cc/vyx/velisse/Navigator.h"

namespace cc::vyx::velisse {

namespace {

using Entry = ScreenTable::Entry;
using Kind = ScreenTable::Kind;
using Mode = ScreenTable::PopupMode;
using Transition = ScreenTable::Transition;

// The three flags are restore, push and stack, in that order. This one adds the id to the history
// and removes the popup open until now.
constexpr Mode kPushReplace{false, true, false};
// Used for back steps only, since restore is ignored on a forward one: a hidden popup of the same
// class is shown again, otherwise a new one is made.
constexpr Mode kRestoreReplace{true, true, false};
// The id never enters the history. With 8, 0x8200 in it and 0x8203 showing, a back step drops
// 0x8200 and lands on 8.
constexpr Mode kReplace{false, false, false};
// The open popup is hidden beneath the new one rather than removed, so a later back step can
// restore it.
constexpr Mode kPushStack{false, true, true};
constexpr Mode kRestoreStack{true, true, true};

// child decides between adding to the history and restarting it with this id alone.
Entry root(const char* name, bool child = false, Transition forward = Transition::None,
           Transition back = Transition::None) {
  Entry e;
  e.kind = Kind::Root;
  e.className = ScreenTable::rootName(name);
  e.child = child;
  e.forward = forward;
  e.back = back;
  return e;
}

Entry popup(const char* name, Mode forward, Mode back) {
  Entry e;
  e.kind = Kind::Popup;
  e.className = ScreenTable::popupName(name);
  e.forwardMode = forward;
  e.backMode = back;
  return e;
}

// The usual popup: a back step to it makes a fresh one, so nothing it held before is kept.
Entry popup(const char* name) {
  return popup(name, kPushReplace, kPushReplace);
}

// For ids that open no class; className stays empty.
Entry kind(Kind k) {
  Entry e;
  e.kind = k;
  return e;
}

using N = Navigator;

const std::unordered_map<int, Entry>& table() {
  // A function-local static is built on first use, so a lookup made during start-up of another
  // static object still finds it filled. GAME zooms in both ways, while its two child roots zoom
  // out going forward and in going back.
  static const std::unordered_map<int, Entry> entries = {
      {N::LOGO, root("LogoUI")},
      {N::UPDATE, root("UpdateUI")},
      {N::LOAD, root("LoadUI")},
      {N::LOGIN_QUICK, root("QuickLoginUI")},
      {N::LOGIN, root("LoginUI")},
      {N::REG, root("RegUI")},
      {N::CREATE, root("CreateUI")},
      {N::SAVE, root("SaveUI")},
      {N::SHOW, root("ShowUI")},
      {N::GAME, root("MainUI", false, Transition::ZoomIn, Transition::ZoomIn)},
      {N::GAME_INFO, root("InfoUI", true, Transition::ZoomOut, Transition::ZoomIn)},
      {N::GAME_STAR, root("StarUI", true, Transition::ZoomOut, Transition::ZoomIn)},

      {N::SERVER_SELECT, popup("AlertServerItem")},
      {N::GAME_WORK, popup("AlertWorkItem")},
      {N::GAME_WORKING, popup("AlertWorkingItem", kPushReplace, kRestoreReplace)},
      {N::GAME_WORK_RESULT, popup("AlertWorkResultItem", kPushReplace, kRestoreReplace)},
      {N::GAME_WORK_STORY, kind(Kind::CloseOnly)},
      {N::GAME_WORK_STORY1, popup("AlertWorkStoryItem", kPushStack, kRestoreStack)},
      {N::GAME_WORK_PLAY, popup("AlertWorkPlayItem", kPushReplace, kRestoreReplace)},
      {N::GAME_WORK_PLAYING, popup("AlertContestItem", kPushReplace, kRestoreReplace)},
      {N::GAME_WORK_EXPAND, popup("AlertWorkExpandItem", kPushReplace, kRestoreReplace)},
      {N::GAME_WORK_TOP, popup("AlertWorkTopItem")},
      {N::GAME_WORK_PRETOP, popup("AlertWorkPreTopItem", kPushReplace, kRestoreReplace)},
      {N::GAME_TOPS, popup("AlertTalentTopItem")},
      {N::GAME_STUDY, popup("AlertStudyItem")},
      {N::GAME_STUDY_RESULT, popup("AlertStudyResultItem", kPushReplace, kRestoreReplace)},
      {N::GAME_STUDY_STORY, popup("AlertStudyStoryItem", kReplace, kReplace)},
      {N::GAME_STUDY_STORY1, popup("AlertStudyStoryItem", kPushStack, kRestoreStack)},
      {N::GAME_DATE, popup("AlertDateItem")},
      {N::GAME_DATEING, popup("AlertDateingItem")},
      {N::GAME_INFO_STORY, popup("AlertInfoStoryItem", kReplace, kReplace)},
      {N::GAME_INFO_OTHER, popup("AlertOtherGirlInfoUI")},
      {N::GAME_INFO_REPLACE, popup("AlertPropReplaceItem")},
      {N::GAME_INFO_PROP, popup("AlertPropInfoItem")},
      {N::GAME_INFO_PROPUP, popup("AlertPropUpItem")},
      {N::GAME_INFO_BAG, popup("AlertBagItem")},
      {N::GAME_INFO_FRIEND, popup("AlertFriendItem")},
      {N::GAME_INFO_FRIEND_ADD, popup("AlertFriendAddItem")},
      {N::GAME_INFO_FRIEND_MSG, popup("AlertFriendMsgItem")},
      {N::GAME_BIND, popup("AlertBindItem")},
      {N::GAME_HELP, popup("AlertHelpItem")},
      {N::GAME_TASK, popup("AlertTaskItem")},
      {N::GAME_TASKING, popup("AlertTaskingItem")},
      {N::GAME_SHOP, popup("AlertShopItem")},
      {N::GAME_BUY, popup("AlertBuyItem")},
      {N::GAME_AWORDS, popup("AlertAwordsItem")},
      {N::GAME_WISH, popup("AlertWishItem")},
      {N::GAME_HONOR, popup("AlertHonorItem")},
      {N::GAME_HONOR_STORY, popup("AlertHonorStoryItem", kPushStack, kRestoreStack)},

      {N::SELECT, kind(Kind::Nothing)},
      {N::GAME_STUDYING, kind(Kind::Nothing)},
      {N::GAME_DATE_SELECT, kind(Kind::Nothing)},
      {N::GAME_DATE_RESULT, kind(Kind::Nothing)},
      {N::GAME_TASK_RESULT, kind(Kind::Nothing)},
      {N::GAME_GIRL_DATE, kind(Kind::Nothing)},
  };
  return entries;
}

}  // namespace

// Null for an id without an entry. The map never changes after it is built, so the pointer stays
// valid and callers may keep it.
const ScreenTable::Entry* ScreenTable::find(int id) {
  const auto& entries = table();
  auto it = entries.find(id);
  return it == entries.end() ? nullptr : &it->second;
}

std::vector<int> ScreenTable::ids() {
  std::vector<int> found;
  for (const auto& [id, entry] : table()) found.push_back(id);
  // The map has no order of its own; sorting makes the result the same on each call and platform.
  std::sort(found.begin(), found.end());
  return found;
}

// A screen's className() must return this same string, because openRoot() compares the two to tell
// whether the class is already up.
std::string ScreenTable::rootName(const std::string& simpleName) {
  return "cc.vyx.velisse.ui::" + simpleName;
}

std::string ScreenTable::popupName(const std::string& simpleName) {
  return "cc.vyx.velisse.item::" + simpleName;
}

}  // namespace cc::vyx::velisse
