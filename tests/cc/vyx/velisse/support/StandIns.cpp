#include "cc/vyx/velisse/support/StandIns.h"

#include <memory>
#include <string>

#include "cc/vyx/velisse/ScreenTable.h"
#include "cc/vyx/velisse/support/StandInItem.h"
#include "cc/vyx/velisse/support/StandInUI.h"
#include "cc/vyx/velisse/ui/UI.h"
#include "vorn/utils/ClassRegistry.h"

namespace velisse_test {

namespace {

using cc::vyx::velisse::ScreenTable;
using vorn::utils::Class;
using vorn::utils::ClassRegistry;

// `flows`: the start-up screens ask for the next screen when done.
void root(const char* simpleName, bool flows = false) {
  std::string name = ScreenTable::rootName(simpleName);
  auto cls = std::make_shared<Class>(name, "cc.vyx.velisse.item::Layer");
  cls->factory([name, flows](const Class::Arguments& args) -> platform::ObjectPtr {
       auto layer = args.empty() ? nullptr : args[0].as<platform::DisplayObjectContainer>();
       return cc::vyx::velisse::ui::UI::create<StandInUI>(layer, name, flows);
     })
      .instances([name](const platform::Value& v) {
        auto o = v.as<StandInUI>();
        return o && o->className() == name;
      });
  ClassRegistry::registerClass(cls);
}

// `flowTo`: the screen id it asks for on its first frame, as the popup it stands for does when
// its work is over; 0 for none.
void popup(const char* simpleName, int flowTo = 0) {
  std::string name = ScreenTable::popupName(simpleName);
  auto cls = std::make_shared<Class>(name, "cc.vyx.velisse.item::AlertItem");
  cls->factory([name, flowTo](const Class::Arguments&) -> platform::ObjectPtr {
       return std::make_shared<StandInItem>(name, flowTo);
     })
      .instances([name](const platform::Value& v) {
        auto o = v.as<StandInItem>();
        return o && o->className() == name;
      });
  ClassRegistry::registerClass(cls);
}

}  // namespace

void StandIns::registerRoot(const char* simpleName, bool flows) {
  root(simpleName, flows);
}

void StandIns::registerPopup(const char* simpleName) {
  popup(simpleName);
}

}  // namespace velisse_test
