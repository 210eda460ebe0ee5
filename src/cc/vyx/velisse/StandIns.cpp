/*
 * Fills the class registry with an entry for each listed root screen and popup, made of a
 * qualified name, a factory that creates the object and a test that recognises one. The names come
 * from ScreenTable, so a lookup by the table's class name finds the entry made here. Root
 * factories take their layer from the first argument and go through ui::UI::create, while popup
 * factories ignore their arguments. Screens with their own C++ class are recognised by that type;
 * the placeholders share one type per kind and are told apart by the name they carry.
 */
#include "cc/vyx/velisse/StandIns.h"

#include <memory>
#include <string>

#include "cc/vyx/velisse/ScreenTable.h"
#include "cc/vyx/velisse/item/AlertBindItem.h"
#include "cc/vyx/velisse/item/AlertServerItem.h"
#include "cc/vyx/velisse/item/StandInItem.h"
#include "cc/vyx/velisse/ui/CreateUI.h"
#include "cc/vyx/velisse/ui/LoginUI.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "cc/vyx/velisse/ui/RegUI.h"
#include "cc/vyx/velisse/ui/SaveUI.h"
#include "cc/vyx/velisse/ui/StandInUI.h"
#include "vorn/utils/ClassRegistry.h"

namespace cc::vyx::velisse {

namespace {

using vorn::utils::Class;
using vorn::utils::ClassRegistry;

// `flows`: the start-up screens ask for the next screen when done.
void root(const char* simpleName, bool flows = false) {
  std::string name = ScreenTable::rootName(simpleName);
  auto cls = std::make_shared<Class>(name, "cc.vyx.velisse.item::Layer");
  // The lambdas capture the name by value because they can run long after this function has
  // returned.
  cls->factory([name, flows](const Class::Arguments& args) -> platform::ObjectPtr {
       // Without arguments the layer is null, and create receives it that way.
       auto layer = args.empty() ? nullptr : args[0].as<platform::DisplayObjectContainer>();
       return ui::UI::create<ui::StandInUI>(layer, name, flows);
     })
      .instances([name](const platform::Value& v) {
        // The cast alone would match every root placeholder, so the name decides: a MainUI
        // placeholder passes the cast in the InfoUI test but fails the comparison.
        auto o = v.as<ui::StandInUI>();
        return o && o->className() == name;
      });
  ClassRegistry::registerClass(cls);
}

void popup(const char* simpleName) {
  std::string name = ScreenTable::popupName(simpleName);
  auto cls = std::make_shared<Class>(name, "cc.vyx.velisse.item::AlertItem");
  cls->factory([name](const Class::Arguments&) -> platform::ObjectPtr {
       return std::make_shared<item::StandInItem>(name);
     })
      .instances([name](const platform::Value& v) {
        // As with the roots, all popup placeholders are StandInItem objects and only the stored
        // name separates them.
        auto o = v.as<item::StandInItem>();
        return o && o->className() == name;
      });
  ClassRegistry::registerClass(cls);
}

// The built classes, under the same names.
template <class C>
void builtRoot(const char* simpleName) {
  // No name is captured here, because the type C identifies the screen. That works only while a
  // type is registered under a single name.
  auto cls = std::make_shared<Class>(ScreenTable::rootName(simpleName), "cc.vyx.velisse.ui::UI");
  cls->factory([](const Class::Arguments& args) -> platform::ObjectPtr {
       auto layer = args.empty() ? nullptr : args[0].as<platform::DisplayObjectContainer>();
       return ui::UI::create<C>(layer);
     })
      .instances([](const platform::Value& v) { return v.as<C>() != nullptr; });
  ClassRegistry::registerClass(cls);
}

// C must be default constructible, since the factory hands it nothing.
template <class C>
void builtPopup(const char* simpleName) {
  auto cls =
      std::make_shared<Class>(ScreenTable::popupName(simpleName), "cc.vyx.velisse.item::AlertItem");
  cls->factory([](const Class::Arguments&) -> platform::ObjectPtr { return std::make_shared<C>(); })
      .instances([](const platform::Value& v) { return v.as<C>() != nullptr; });
  ClassRegistry::registerClass(cls);
}

}  // namespace

void StandIns::registerAll() {
  // Start-up, account and friends.
  root("LogoUI", true);
  root("UpdateUI", true);
  root("LoadUI", true);
  // The template argument and the string are matched by hand; the compiler does not notice a pair
  // that disagrees.
  builtRoot<ui::QuickLoginUI>("QuickLoginUI");
  builtRoot<ui::LoginUI>("LoginUI");
  builtRoot<ui::RegUI>("RegUI");
  builtRoot<ui::CreateUI>("CreateUI");
  builtRoot<ui::SaveUI>("SaveUI");
  builtPopup<item::AlertServerItem>("AlertServerItem");
  builtPopup<item::AlertBindItem>("AlertBindItem");
  popup("AlertHelpItem");
  popup("AlertFriendItem");
  popup("AlertFriendAddItem");
  popup("AlertFriendMsgItem");
  // Main screen, HUD and event news.
  root("MainUI");
  root("InfoUI");
  root("StarUI");
  root("ShowUI");
  // Despite the UI ending this one is a popup, so it needs the popup name and the item factory
  // rather than a layer.
  popup("AlertOtherGirlInfoUI");
  // Work, contest and rankings.
  popup("AlertWorkItem");
  popup("AlertWorkingItem");
  popup("AlertWorkResultItem");
  popup("AlertWorkStoryItem");
  popup("AlertWorkPlayItem");
  popup("AlertContestItem");
  popup("AlertWorkExpandItem");
  popup("AlertWorkTopItem");
  popup("AlertWorkPreTopItem");
  popup("AlertTalentTopItem");
  // Stories, study and dates.
  popup("AlertStudyItem");
  popup("AlertStudyResultItem");
  popup("AlertStudyStoryItem");
  popup("AlertDateItem");
  popup("AlertDateingItem");
  popup("AlertInfoStoryItem");
  popup("AlertHonorStoryItem");
  // Items, shop, tasks and rewards.
  popup("AlertPropReplaceItem");
  popup("AlertPropInfoItem");
  popup("AlertPropUpItem");
  popup("AlertBagItem");
  popup("AlertTaskItem");
  popup("AlertTaskingItem");
  popup("AlertShopItem");
  popup("AlertBuyItem");
  popup("AlertAwordsItem");
  popup("AlertWishItem");
  popup("AlertHonorItem");
}

}  // namespace cc::vyx::velisse
