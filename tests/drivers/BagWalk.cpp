/*
 * Queues the steps of the bag walk and records what its screens showed. Each step has a name, a
 * tap that returns an empty string or the reason it failed, a condition that tells when the screen
 * it leads to is up, and a callback that dumps that screen. Targets are looked up when a step
 * runs, since the popups open only as the walk goes on. The order matters: a step taps what the
 * one before it opened or selected, and the last callback marks the walk as reached.
 */
#include "BagWalk.h"

#include <cstdlib>
#include <string_view>

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/bag/AlertBagItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropInfoItem.h"
#include "cc/vyx/velisse/item/bag/AlertPropReplaceItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/ui/InfoUI.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "support/ScreenTap.h"
#include "vorn/net/HttpRequest.h"

namespace {

using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;
using Target = std::function<platform::DisplayObjectPtr()>;

// Compared with a menu button's own id(), so the entry's position in the menu does not matter.
constexpr int BAG_ENTRY = 6;
constexpr int CLOTHES_SLOT = 1;

const cc::vyx::velisse::data::RoleDataPtr& role() {
  return cc::vyx::velisse::data::UserData::getInstance()->role();
}

// A screen is up once its pictures are in and no request is waiting.
bool settled(const platform::DisplayObject& screen) {
  // Both halves are needed: a reply still on its way can change a screen whose pictures are
  // already in.
  return DriverWalk::picturesIn(screen) && vorn::net::HttpRequest::getInstance()->inFlight() == 0;
}

template <class T>
std::shared_ptr<T> popup() {
  // Null when no popup is open and also when the open one is of another class, so a condition
  // built on this stays false while the previous popup is still up.
  return std::dynamic_pointer_cast<T>(Navigator::getInstance()->alert());
}

std::function<std::string()> tapOn(const std::weak_ptr<platform::Stage>& stage, Target target) {
  // The target is resolved at the moment of the tap, not when the step is queued. An empty result
  // means the tap was made; anything else is the reason it was not.
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

json cellsOf(const item::PropGrid& grid) {
  json out = json::array();
  // Empty cells are left out, so a place in this array is not a place in the grid.
  for (const auto& cell : grid.cells())
    if (const auto& prop = cell->prop())
      out.push_back({{"index", prop->oid()}, {"id", prop->id()}, {"checked", cell->checked()}});
  return out;
}

// The bag's cell of the clothes she wears.
item::PropItemPtr wornClothes() {
  // Matched by oid(), the key roleOf() uses too. Null unless the bag is the popup on top and she
  // wears something in that slot, in which case the tap reports "nothing to tap".
  auto bag = popup<item::AlertBagItem>();
  auto girl = role()->girls()->getCurrentGirl();
  auto worn = girl ? girl->getEquip(CLOTHES_SLOT) : nullptr;
  if (!bag || !worn) return nullptr;
  for (const auto& cell : bag->grid().cells())
    if (cell->prop() && cell->prop()->oid() == worn->oid()) return cell;
  return nullptr;
}

}  // namespace

BagWalk::BagWalk(Node node) : node_(std::move(node)) {}

bool BagWalk::wanted() {
  const char* walk = std::getenv("VELISSE_DRIVER_WALK");
  return walk && std::string_view(walk) == "bag";
}

json BagWalk::roleOf() {
  json entries = json::object();
  for (const auto& prop : role()->bag()->list()->list()) {
    if (!prop) continue;
    // A level exists for equipment alone; other props are written with level 0 so that the entries
    // share one shape.
    auto piece = std::dynamic_pointer_cast<cc::vyx::velisse::data::EquipData>(prop);
    entries[prop->oid()] = {{"team", prop->type()},   {"id", prop->id()},
                            {"state", prop->state()}, {"locked", prop->locked()},
                            {"count", prop->count()}, {"level", piece ? piece->level() : 0}};
  }
  json worn = json::array();
  if (auto girl = role()->girls()->getCurrentGirl())
    for (const auto& piece : girl->equips())
      if (piece) worn.push_back(piece->oid());
  return {{"entries", entries}, {"worn", worn}};
}

void BagWalk::hold(const std::string& name, const platform::DisplayObject& screen, json shown) {
  // The role is read together with the tree, so both describe the same moment of the walk.
  dump_.push_back(
      {{"screen", name}, {"tree", node_(screen)}, {"role", roleOf()}, {"shown", std::move(shown)}});
}

void BagWalk::add(const std::shared_ptr<BagWalk>& self, DriverWalk& walk,
                  const std::weak_ptr<platform::Stage>& stage) {
  // The steps do not keep the walk alive. Its owner has to, until they have run; a callback that
  // finds it gone records nothing.
  std::weak_ptr<BagWalk> me = self;
  auto bagUp = [] {
    auto bag = popup<item::AlertBagItem>();
    return bag && settled(*bag);
  };

  walk.add({"bag",
            tapOn(stage,
                  [] {
                    auto main = cc::vyx::velisse::ui::MainUI::ui();
                    if (!main) return platform::DisplayObjectPtr();
                    for (const auto& button : main->menu()->buttons())
                      if (button->id() == BAG_ENTRY) return platform::DisplayObjectPtr(button);
                    return platform::DisplayObjectPtr();
                  }),
            bagUp, [me] {
              auto w = me.lock();
              if (auto bag = popup<item::AlertBagItem>(); w && bag)
                w->hold("bag", *bag,
                        {{"count", bag->countText()->text()}, {"cells", cellsOf(bag->grid())}});
            }});
  walk.add({"bag, clothes selected", tapOn(stage, [] { return wornClothes(); }),
            [bagUp] {
              auto bag = popup<item::AlertBagItem>();
              // The selection must sit on the worn piece before the walk goes on, because the next
              // step taps the same cell again and that second tap is what opens the detail.
              return bagUp() && bag->selected() && bag->selected() == wornClothes();
            },
            [me] {
              auto w = me.lock();
              if (auto bag = popup<item::AlertBagItem>(); w && bag)
                w->hold("selected", *bag, {{"cells", cellsOf(bag->grid())}});
            }});
  walk.add({"prop detail", tapOn(stage, [] { return wornClothes(); }),
            [] {
              auto detail = popup<item::AlertPropInfoItem>();
              // The put-on button is part of the condition since the next step taps it.
              return detail && detail->putOnButton() && settled(*detail);
            },
            [me] {
              auto w = me.lock();
              if (auto detail = popup<item::AlertPropInfoItem>(); w && detail)
                w->hold("detail", *detail,
                        {{"index", detail->entry()->oid()}, {"height", detail->height()}});
            }});
  auto swapUp = [] {
    auto swap = popup<item::AlertPropReplaceItem>();
    // A swap without candidates does not count as up: the next step taps the first cell of this
    // grid.
    return swap && !swap->grid().cells().empty() && settled(*swap);
  };
  walk.add({"swap",
            tapOn(stage,
                  [] {
                    auto detail = popup<item::AlertPropInfoItem>();
                    return detail ? platform::DisplayObjectPtr(detail->putOnButton()) : nullptr;
                  }),
            swapUp, [me] {
              auto w = me.lock();
              auto swap = popup<item::AlertPropReplaceItem>();
              // The piece about to be replaced, as the role's bag holds it; written as an empty
              // string when there is none.
              const auto& current = role()->bag()->current();
              if (w && swap)
                w->hold("swap", *swap,
                        {{"current", current ? current->oid() : ""},
                         {"candidates", cellsOf(swap->grid())}});
            }});
  walk.add(
      {"swap, candidate chosen",
       tapOn(stage,
             [] {
               auto swap = popup<item::AlertPropReplaceItem>();
               return swap && !swap->grid().cells().empty()
                          ? platform::DisplayObjectPtr(swap->grid().cells()[0])
                          : nullptr;
             }),
       [swapUp] { return swapUp() && popup<item::AlertPropReplaceItem>()->chosen(); },
       [me] {
         auto w = me.lock();
         auto swap = popup<item::AlertPropReplaceItem>();
         if (!w || !swap) return;
         json chips = json::array();
         // A chip without a number still adds an empty string, so the array keeps the chips' own
         // order and count.
         for (const auto& chip : swap->chips())
           chips.push_back(chip->number() ? chip->number()->value().value_or("") : "");
         w->hold("chosen", *swap, {{"chosen", swap->chosen()->prop()->oid()}, {"chips", chips}});
       }});
  walk.add({"girl info after the swap",
            tapOn(stage,
                  [] {
                    auto swap = popup<item::AlertPropReplaceItem>();
                    return swap ? platform::DisplayObjectPtr(swap->swapButton()) : nullptr;
                  }),
            [] {
              auto info = std::dynamic_pointer_cast<cc::vyx::velisse::ui::InfoUI>(
                  Navigator::getInstance()->ui());
              // The swap leaves the popups for a full screen, so the popup has to be gone and the
              // screen no longer busy before its slots are read.
              return info && !Navigator::getInstance()->alert() && !info->busy() && settled(*info);
            },
            [me] {
              auto w = me.lock();
              auto info = std::dynamic_pointer_cast<cc::vyx::velisse::ui::InfoUI>(
                  Navigator::getInstance()->ui());
              if (!w || !info) return;
              json slots = json::array();
              // Unlike the cells of a grid, empty slots are kept as empty strings, so index 2 here
              // is the third slot of the columns.
              for (const auto& slot : info->columns()->slots())
                slots.push_back(slot->prop() ? slot->prop()->oid() : "");
              w->hold("girl info", *info, {{"slots", slots}});
              w->reached_ = true;
            }});
}
