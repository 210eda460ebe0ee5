/*
 * Fills the class registry with a factory for each screen, so that the navigator can make a screen
 * from a name alone. The names come from ScreenTable::rootName() and popupName(), the same
 * functions that build the table's entries, so both sides agree on the spelling. A root's factory
 * passes on the layer it is given, while a popup's takes nothing and leaves placing to
 * Navigator::pop(). registerAll() has to run before the first flow that opens a screen, since an
 * unregistered name opens nothing.
 */
#include "cc/vyx/velisse/ScreenClasses.h"

#include <memory>
#include <string>

#include "cc/vyx/velisse/ScreenTable.h"
#include "cc/vyx/velisse/item/bag/AlertBagItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropInfoItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropReplaceItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropUpItem.h"
#include "cc/vyx/velisse/item/dates/AlertDateItem.h"
#include "cc/vyx/velisse/item/dates/AlertDateingItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendAddItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendItem.h"
#include "cc/vyx/velisse/item/friends/AlertFriendMsgItem.h"
#include "cc/vyx/velisse/item/girls/AlertOtherGirlInfoUI.h"
#include "cc/vyx/velisse/item/help/AlertHelpItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkExpandItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkPlayItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"
#include "cc/vyx/velisse/item/ranks/AlertTalentTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkPreTopItem.h"
#include "cc/vyx/velisse/item/ranks/AlertWorkTopItem.h"
#include "cc/vyx/velisse/item/shop/AlertBuyItem.h"
#include "cc/vyx/velisse/item/shop/AlertShopItem.h"
#include "cc/vyx/velisse/item/start/AlertBindItem.h"
#include "cc/vyx/velisse/item/start/AlertServerItem.h"
#include "cc/vyx/velisse/item/stories/AlertHonorStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertInfoStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertStudyStoryItem.h"
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"
#include "cc/vyx/velisse/item/stories/AlertWorkStoryItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyItem.h"
#include "cc/vyx/velisse/item/study/AlertStudyResultItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorItem.h"
#include "cc/vyx/velisse/item/tasks/AlertTaskItem.h"
#include "cc/vyx/velisse/ui/CreateUI.h"
#include "cc/vyx/velisse/ui/InfoUI.h"
#include "cc/vyx/velisse/ui/LoadUI.h"
#include "cc/vyx/velisse/ui/LoginUI.h"
#include "cc/vyx/velisse/ui/LogoUI.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "cc/vyx/velisse/ui/RegUI.h"
#include "cc/vyx/velisse/ui/SaveUI.h"
#include "cc/vyx/velisse/ui/ShowUI.h"
#include "cc/vyx/velisse/ui/StarUI.h"
#include "cc/vyx/velisse/ui/UI.h"
#include "cc/vyx/velisse/ui/UpdateUI.h"
#include "platform/display/DisplayObjectContainer.h"
#include "vorn/utils/Class.h"
#include "vorn/utils/ClassRegistry.h"

namespace cc::vyx::velisse {

namespace {

using vorn::utils::Class;

// A root screen is made with the application layer, to which it is added at once.
template <class Screen>
void root(const char* simpleName) {
  // The simple name is turned into the qualified one here: "LogoUI" is registered as
  // "cc.vyx.velisse.ui::LogoUI", the string the LOGO entry holds.
  auto cls = std::make_shared<Class>(ScreenTable::rootName(simpleName), "cc.vyx.velisse.ui::UI");
  // Navigator::make() passes the application layer as the single argument for a root. With no
  // arguments the layer is null and is still handed to create(). The lambda makes the chained call
  // depend on the template parameter, hence the .template before instances.
  cls->factory([](const Class::Arguments& args) -> platform::ObjectPtr {
       auto layer = args.empty() ? nullptr : args[0].as<platform::DisplayObjectContainer>();
       return ui::UI::create<Screen>(layer);
     })
      .template instances<Screen>();
  vorn::utils::ClassRegistry::registerClass(cls);
}

// A popup is made alone; the navigator places it.
template <class Popup>
void popup(const char* simpleName) {
  // The qualified name uses the item prefix whatever the C++ class is called, because that is the
  // prefix the table gives its popup entries.
  auto cls =
      std::make_shared<Class>(ScreenTable::popupName(simpleName), "cc.vyx.velisse.item::AlertItem");
  // Arguments are ignored, and make() sends none for a popup. The object must derive from
  // item::Item, or the cast in openPopup() yields null and nothing is shown.
  cls->factory(
         [](const Class::Arguments&) -> platform::ObjectPtr { return std::make_shared<Popup>(); })
      .template instances<Popup>();
  vorn::utils::ClassRegistry::registerClass(cls);
}

}  // namespace

// The order of the calls does not matter, as each name is registered once. One registration can
// serve several ids: AlertStudyStoryItem is opened by both GAME_STUDY_STORY and GAME_STUDY_STORY1.
// To add a screen, put its name both here and in the table, using root or popup to match the
// entry's kind.
void ScreenClasses::registerAll() {
  // Start-up.
  root<ui::LogoUI>("LogoUI");
  root<ui::UpdateUI>("UpdateUI");
  root<ui::LoadUI>("LoadUI");
  // Friends.
  popup<item::AlertFriendItem>("AlertFriendItem");
  popup<item::AlertFriendAddItem>("AlertFriendAddItem");
  popup<item::AlertFriendMsgItem>("AlertFriendMsgItem");
  // Accounts.
  root<ui::QuickLoginUI>("QuickLoginUI");
  root<ui::LoginUI>("LoginUI");
  root<ui::RegUI>("RegUI");
  root<ui::CreateUI>("CreateUI");
  root<ui::SaveUI>("SaveUI");
  // Opened by SERVER_SELECT as a popup, so the account root beneath stays in place.
  popup<item::AlertServerItem>("AlertServerItem");
  popup<item::AlertBindItem>("AlertBindItem");
  popup<item::AlertHelpItem>("AlertHelpItem");
  // Main screen.
  root<ui::MainUI>("MainUI");
  root<ui::ShowUI>("ShowUI");
  // The girl screens.
  root<ui::InfoUI>("InfoUI");
  // InfoUI and StarUI are the two roots entered as children: opening them adds to the history
  // instead of restarting it, so a back step can return to the main screen.
  root<ui::StarUI>("StarUI");
  // A popup despite its ending: the table opens it with popup(), so registering it with root()
  // would put it under a name that is never looked up.
  popup<item::AlertOtherGirlInfoUI>("AlertOtherGirlInfoUI");
  // Stories and the task plot.
  popup<item::AlertStudyStoryItem>("AlertStudyStoryItem");
  popup<item::AlertInfoStoryItem>("AlertInfoStoryItem");
  popup<item::AlertHonorStoryItem>("AlertHonorStoryItem");
  popup<item::AlertTaskingItem>("AlertTaskingItem");
  // Work.
  popup<item::AlertWorkItem>("AlertWorkItem");
  popup<item::AlertWorkExpandItem>("AlertWorkExpandItem");
  popup<item::AlertWorkPlayItem>("AlertWorkPlayItem");
  popup<item::AlertWorkingItem>("AlertWorkingItem");
  popup<item::AlertWorkStoryItem>("AlertWorkStoryItem");
  // Leaderboards.
  popup<item::AlertWorkTopItem>("AlertWorkTopItem");
  popup<item::AlertWorkPreTopItem>("AlertWorkPreTopItem");
  popup<item::AlertTalentTopItem>("AlertTalentTopItem");
  // Tasks and achievements.
  popup<item::AlertTaskItem>("AlertTaskItem");
  popup<item::AlertHonorItem>("AlertHonorItem");
  // Study.
  popup<item::AlertStudyItem>("AlertStudyItem");
  popup<item::AlertStudyResultItem>("AlertStudyResultItem");
  // Dates.
  popup<item::AlertDateItem>("AlertDateItem");
  popup<item::AlertDateingItem>("AlertDateingItem");
  // The bag and the equipment.
  popup<item::AlertBagItem>("AlertBagItem");
  popup<item::AlertPropInfoItem>("AlertPropInfoItem");
  popup<item::AlertPropReplaceItem>("AlertPropReplaceItem");
  popup<item::AlertPropUpItem>("AlertPropUpItem");
  // The shop and the cash packs.
  popup<item::AlertShopItem>("AlertShopItem");
  popup<item::AlertBuyItem>("AlertBuyItem");
}

}  // namespace cc::vyx::velisse
