/*
 * Drives the shop and cash pack screens by tapping and swiping the stage, and records what each
 * shows as JSON. The add method queues the steps in playing order; each has an action that returns
 * an empty string or the reason it failed, a condition that ends it, and mostly a callback that
 * holds the screen. Popups are looked up anew through the Navigator in each of these, since none
 * is open when the steps are built. A purchase counts as done once the purse differs from the
 * amount noted before the tap.
 */
#include "ShopWalk.h"

#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/shop/AlertBuyItem.h"
#include "cc/vyx/velisse/item/shop/AlertShopItem.h"
#include "cc/vyx/velisse/support/MainScreenMenu.h"
#include "cc/vyx/velisse/support/ScreenRest.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "platform/tween/Tweener.h"
#include "support/ScreenTap.h"
#include "vorn/display/IApp.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/system/System.h"

namespace {

using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;
using Stage = std::weak_ptr<platform::Stage>;
using Target = std::function<platform::DisplayObjectPtr()>;

constexpr int SHOP_ENTRY = 7;
// The most swipes made to reach the entry. If it is still out of reach after them, the shop step's
// own tap fails and gives the reason.
constexpr int MENU_SWIPES = 3;
// The pack bought: the second row.
constexpr std::size_t PACK_ROW = 1;

const cc::vyx::velisse::data::RoleDataPtr& role() {
  return cc::vyx::velisse::data::UserData::getInstance()->role();
}

// Type 1 is the cash and type 2 the gold that the purchase steps compare. The role, its bag and
// the currency of that type must already exist.
int purse(int type) {
  return role()->bag()->currency()->getCurrency(type)->value();
}

// A screen is up once its pictures are in, no request is waiting and no chip is still flying
// on the popup layer.
bool settled(const platform::DisplayObject& screen) {
  if (!velisse_test::picturesIn(screen) || vorn::net::HttpRequest::getInstance()->inFlight() != 0)
    return false;
  auto app = vorn::system::System::app();
  auto layer = app ? app->popupLayer() : nullptr;
  // Looks at the layer's direct children only. Without an app or a popup layer the loop is
  // skipped, which counts as no chip flying.
  for (int i = 0; layer && i < layer->numChildren(); ++i)
    if (std::dynamic_pointer_cast<item::IconItem>(layer->getChildAt(i))) return false;
  return true;
}

template <class T>
std::shared_ptr<T> popup() {
  // Null both when no popup is open and when the open one is of another type, so one check covers
  // both cases.
  return std::dynamic_pointer_cast<T>(Navigator::getInstance()->alert());
}

std::function<std::string()> tapOn(const Stage& stage, Target target) {
  // The target is worked out when the step runs, not when it is queued, so it may name a button of
  // a popup that opens later.
  return [stage, target = std::move(target)]() -> std::string {
    auto s = stage.lock();
    auto o = target();
    if (!s) return "no stage";
    if (!o) return "nothing to tap";
    auto r = testsupport::ScreenTap::tap(*s, *o);
    return r.tapped ? "" : r.why;
  };
}

bool tappable(const Stage& stage, const platform::DisplayObjectPtr& o) {
  auto s = stage.lock();
  return s && o && testsupport::ScreenTap::find(*s, *o).tapped;
}

bool menuAtRest() {
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  if (!main || !main->menu()->slider()) return false;
  auto content = main->menu()->slider()->contentLayer();
  // A finger's drag and the tween that moves the content afterwards must both be over, or the
  // entry's position would still be changing when it is looked at.
  return content && !main->menu()->slider()->dragging() && !platform::Tweener::isTweening(content);
}

// Swipes the menu a page on, as a finger does, until the entry can be tapped.
void bringEntry(DriverWalk& walk, const Stage& stage, int id, int swipes) {
  walk.add({"",
            [stage, id]() -> std::string {
              auto s = stage.lock();
              auto main = cc::vyx::velisse::ui::MainUI::ui();
              auto button = velisse_test::menuButton(id);
              if (!s || !main || !button) return "the menu has no entry " + std::to_string(id);
              if (tappable(stage, button)) return "";
              auto menu = main->menu();
              double y = menu->y() + menu->height() / 2;
              double w = s->stageWidth();
              // The entry's origin in stage coordinates tells which way to page. At zero or more
              // the finger moves left, on a stage 1000 wide from x 800 to 150; below zero the
              // entry lies off to the left and the finger moves right, from 150 to 800.
              bool next = button->localToGlobal({0, 0}).x >= 0;
              testsupport::ScreenTap::swipe(*s, {w * (next ? 0.8 : 0.15), y},
                                            {w * (next ? 0.15 : 0.8), y}, 4);
              return "";
            },
            menuAtRest,
            [&walk, stage, id, swipes] {
              // Queues one more swipe step only while the entry is out of reach, so a count of 3
              // gives steps with 3, 2 and 1 left and then stops. The walk is captured by reference
              // and must outlive its steps.
              if (swipes > 1 && !tappable(stage, velisse_test::menuButton(id)))
                bringEntry(walk, stage, id, swipes - 1);
            }});
}

json tilesOf(const item::AlertShopItem& shop) {
  json out = json::array();
  for (const auto& tile : shop.shownTiles()) {
    const auto& offer = tile->offer();
    // A tile without a cell or a prop is written with team 0 and prop 0.
    const auto& prop = tile->cell() ? tile->cell()->prop() : nullptr;
    json price = json::array();
    for (const auto& chip : tile->priceChips()) price.push_back(chip->value());
    out.push_back({{"offer", offer->id()},
                   {"price", price},
                   {"team", prop ? prop->type() : 0},
                   {"prop", prop ? prop->id() : 0},
                   {"checked", tile->checked()}});
  }
  return out;
}

// The first offer of the tab shown.
item::ShopItemPtr firstTile() {
  // Null when the shop is closed or its tab is empty, which makes a tap on it fail with "nothing
  // to tap".
  auto shop = popup<item::AlertShopItem>();
  if (!shop) return nullptr;
  auto tiles = shop->shownTiles();
  return tiles.empty() ? nullptr : tiles.front();
}

}  // namespace

ShopWalk::ShopWalk(Node node) : node_(std::move(node)) {}

json ShopWalk::roleOf() {
  json currencies = json::object();
  for (int type = 1; type <= 5; ++type) currencies[std::to_string(type)] = purse(type);
  json entries = json::object();
  for (const auto& prop : role()->bag()->list()->list())
    if (prop)
      entries[prop->oid()] = {{"team", prop->type()}, {"id", prop->id()}, {"count", prop->count()}};
  return {{"purse", currencies}, {"entries", entries}};
}

void ShopWalk::hold(const std::string& name, const platform::DisplayObject& screen, json shown) {
  // The role is read at the same moment as the screen's tree, so the purse and bag in an entry
  // belong to what that screen showed.
  dump_.push_back(
      {{"screen", name}, {"tree", node_(screen)}, {"role", roleOf()}, {"shown", std::move(shown)}});
}

void ShopWalk::add(const std::shared_ptr<ShopWalk>& self, DriverWalk& walk, const Stage& stage) {
  // The steps keep only a weak pointer, so they do not keep this object alive; once it is gone,
  // the hold callbacks write nothing.
  std::weak_ptr<ShopWalk> me = self;
  auto shopUp = [] {
    auto shop = popup<item::AlertShopItem>();
    return shop && !shop->presenting() && settled(*shop);
  };
  // Returns a callback bound to the entry's name. A hidden balance is written as an empty text and
  // no selection as offer 0.
  auto holdShop = [me](const std::string& name) {
    return [me, name] {
      auto w = me.lock();
      auto shop = popup<item::AlertShopItem>();
      if (!w || !shop) return;
      w->hold(name, *shop,
              {{"page", shop->page()},
               {"tiles", tilesOf(*shop)},
               {"balance", shop->balance()->visible() ? shop->balance()->text()->text() : ""},
               {"selected", shop->selected() ? shop->selected()->offer()->id() : 0},
               {"description", shop->description()->text()}});
    };
  };

  bringEntry(walk, stage, SHOP_ENTRY, MENU_SWIPES);
  walk.add({"shop", tapOn(stage, [] { return velisse_test::menuButton(SHOP_ENTRY); }), shopUp,
            holdShop("shop")});
  walk.add({"shop, offer chosen", tapOn(stage, [] { return firstTile(); }),
            [shopUp] {
              auto shop = popup<item::AlertShopItem>();
              // The selection is checked for null first, since a missing selection and an empty
              // tab would otherwise compare as equal.
              return shopUp() && shop->selected() && shop->selected() == firstTile();
            },
            holdShop("chosen")});
  walk.add({"shop after the purchase",
            [me, stage]() -> std::string {
              auto w = me.lock();
              auto shop = popup<item::AlertShopItem>();
              if (!w || !shop) return "no shop";
              // Noted before the tap, as the step ends only when the gold falls below this amount:
              // with 500 noted and a price of 100, it waits at 500 and ends at 400.
              w->goldBefore_ = purse(2);
              return tapOn(stage, [shop] { return shop->buyButton(); })();
            },
            [me, shopUp] {
              auto w = me.lock();
              return w && shopUp() && purse(2) < w->goldBefore_;
            },
            holdShop("bought")});
  walk.add({"main screen after the shop",
            tapOn(stage,
                  [] {
                    auto shop = popup<item::AlertShopItem>();
                    return shop ? platform::DisplayObjectPtr(shop->closeButton()) : nullptr;
                  }),
            [] {
              auto main = cc::vyx::velisse::ui::MainUI::ui();
              // The main screen counts as back only when no popup of any type is open.
              return main && !Navigator::getInstance()->alert() && settled(*main);
            }});
  auto packsUp = [] {
    auto packs = popup<item::AlertBuyItem>();
    return packs && settled(*packs);
  };
  auto holdPacks = [me](const std::string& name) {
    return [me, name] {
      auto w = me.lock();
      auto packs = popup<item::AlertBuyItem>();
      if (!w || !packs) return;
      json rows = json::array();
      for (const auto& row : packs->rows())
        rows.push_back({{"index", row->index()}, {"id", row->id()}});
      w->hold(name, *packs, {{"rows", rows}});
    };
  };
  walk.add({"cash packs",
            tapOn(stage,
                  [] {
                    auto main = cc::vyx::velisse::ui::MainUI::ui();
                    return main ? main->top()->cashArea() : nullptr;
                  }),
            packsUp, holdPacks("packs")});
  walk.add({"cash packs after a pack",
            [me, stage]() -> std::string {
              auto w = me.lock();
              auto packs = popup<item::AlertBuyItem>();
              // The second row has index 1, so a list of one row is refused here before it is
              // indexed.
              if (!w || !packs || packs->rows().size() <= PACK_ROW) return "no packs";
              w->cashBefore_ = purse(1);
              w->goldBefore_ = purse(2);
              return tapOn(stage, [packs] { return packs->rows()[PACK_ROW]; })();
            },
            [me, packsUp] {
              auto w = me.lock();
              // Cash must rise above the noted amount while the packs popup is still open and
              // settled; an unchanged purse keeps the step waiting.
              return w && packsUp() && purse(1) > w->cashBefore_;
            },
            [me, holdPacks] {
              holdPacks("bought pack")();
              // Set after the last screen is held, so a walk that stops at an earlier step leaves
              // it false.
              if (auto w = me.lock()) w->reached_ = true;
            }});
}
