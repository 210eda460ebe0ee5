#include "cc/vyx/velisse/item/bag/AlertPropReplaceItem.h"

#include <algorithm>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/bag/BagArt.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

using data::PropData;
using data::PropListData;

constexpr double LIST_X = 12;
constexpr double LIST_Y = 60;
constexpr double WELL_MARGIN = 6;
constexpr double DIVIDER_X = 60;
constexpr double DIVIDER_Y = 516;
constexpr double LOWER_Y = 528;
constexpr double LOWER_HEIGHT = 130;
constexpr double CHIP_FRAME_X = 50;
constexpr double CHIP_FRAME_Y = 565;
constexpr double CHIP_FRAME_WIDTH = 300;
constexpr double CHIP_FRAME_HEIGHT = 65;
constexpr double SWAP_X = 360;
constexpr double SWAP_Y = 563;
const platform::Rectangle CHIP_FRAME_CENTRE{20, 20, 211, 25};

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

data::EquipDataPtr currentPiece() {
  const auto& r = role();
  return r ? std::dynamic_pointer_cast<data::EquipData>(r->bag()->current()) : nullptr;
}

data::GirlDataPtr currentGirl() {
  const auto& r = role();
  return r ? r->girls()->current() : nullptr;
}

}  // namespace

AlertPropReplaceItem::AlertPropReplaceItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

bool AlertPropReplaceItem::isCandidate(const data::PropData& entry, const data::EquipData& worn,
                                       const data::GirlData* girl) {
  auto* piece = dynamic_cast<const data::EquipData*>(&entry);
  if (!piece || piece->type() != PropData::EQUIP || piece->state() != PropData::FREE_STATE)
    return false;
  if (piece->star() < 1 || piece->star() > 5 || piece == &worn) return false;
  if (piece->etype() != worn.etype()) return false;
  return worn.etype() != 1 || (girl && piece->special() == girl->id());
}

void AlertPropReplaceItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  addChild(BagArt::frame(WIDTH, HEIGHT));
  addChild(BagArt::well(LIST_X - WELL_MARGIN, LIST_Y - WELL_MARGIN, LIST_WIDTH + 2 * WELL_MARGIN,
                        LIST_HEIGHT + 2 * WELL_MARGIN));
  addChild(BagArt::picture(BagArt::DIVIDER, DIVIDER_X, DIVIDER_Y));
  addChild(BagArt::well(LIST_X, LOWER_Y, LIST_WIDTH, LOWER_HEIGHT));
  addChild(BagArt::grid("ui/item/item_box_1.png", CHIP_FRAME_X, CHIP_FRAME_Y, CHIP_FRAME_WIDTH,
                        CHIP_FRAME_HEIGHT, CHIP_FRAME_CENTRE));

  auto list = std::make_shared<SlipItem>(SlipItem::DIRECTION_VERTICAL,
                                         platform::Rectangle{0, 0, LIST_WIDTH, LIST_HEIGHT});
  list->setX(LIST_X);
  list->setY(LIST_Y);
  addChild(list);
  grid_ = PropGrid(list);

  chipLayer_ = std::make_shared<Item>();
  addChild(chipLayer_);

  swap_ = BagArt::button("ui/{lang}button/replace_t.png", SWAP_X, SWAP_Y);
  swap_->addEventListener(platform::MouseEvent::CLICK,
                          guardedListener([this](platform::Event&) { tapSwap(); }));
  addChild(swap_);
  close_ = BagArt::closeButton(WIDTH);
  close_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                             Navigator::flow(Navigator::CMD_BACK);
                           }));
  addChild(close_);

  if (const auto& r = role()) {
    observing_ = r->bag()->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
    r->bag()->notifyObservers();
  }
}

void AlertPropReplaceItem::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                                  const platform::Value&) {
  const auto& r = role();
  if (r && observable == r->bag()) rebuild();
}

void AlertPropReplaceItem::rebuild() {
  chosen_.reset();
  if (chipLayer_) chipLayer_->removeChildren();
  chips_.clear();
  auto worn = currentPiece();
  auto girl = currentGirl();
  const auto& r = role();
  if (!worn || !r) {
    grid_.clear();
    return;
  }
  const auto& entries = r->bag()->list();
  grid_.build(
      5, 1,
      [&](int star) {
        PropGrid::Entries kept;
        auto found = entries->getTypeProps(PropData::EQUIP, star,
                                           PropListData::EQUIP_ONLY | PropListData::FREE_ONLY);
        if (!found) return kept;
        for (const auto& entry : *found)
          if (entry && isCandidate(*entry, *worn, girl.get())) kept.push_back(entry);
        return kept;
      },
      [](int star) {
        auto header = std::make_shared<StarBarItem>(false);
        header->setStar(star);
        return header;
      },
      [this](const data::PropDataPtr& entry) {
        auto cell = std::make_shared<PropItem>();
        cell->setProp(entry);
        std::weak_ptr<PropItem> weak = cell;
        cell->addEventListener(platform::MouseEvent::CLICK,
                               guardedListener([this, weak](platform::Event&) {
                                 if (auto c = weak.lock()) choose(c);
                               }));
        return PropItemPtr(cell);
      });
}

void AlertPropReplaceItem::choose(const PropItemPtr& cell) {
  if (cell == chosen_) return;
  if (chosen_) chosen_->setChecked(false);
  chosen_ = cell;
  cell->setChecked(true);
  if (auto candidate = std::dynamic_pointer_cast<data::EquipData>(cell->prop()))
    showChips(*candidate);
}

void AlertPropReplaceItem::showChips(const data::EquipData& candidate) {
  chipLayer_->removeChildren();
  chips_.clear();
  for (const auto& ability : candidate.ability()->getAbilitys()) {
    if (!ability || ability->value() <= 0) continue;
    auto chip = std::make_shared<IconStateItem>();
    if (auto icon = Common::getAbilityPath(ability->type())) chip->setIcon(*icon);
    if (auto name = Common::getAbilityTextPicPath(ability->type())) chip->setType(*name);
    chip->setValue(std::to_string(ability->value()));
    chipLayer_->addChild(chip);
    chips_.push_back(chip);
  }
  BagArt::layRow(chips_, CHIP_X, CHIP_Y, CHIP_X, CHIP_FRAME_X + CHIP_FRAME_WIDTH - 10);
}

void AlertPropReplaceItem::tapSwap() {
  auto worn = currentPiece();
  auto girl = currentGirl();
  if (!worn || !girl || !chosen_ || !chosen_->prop()) return;
  Command::send(Command::CHANGE_EQUIP_KEY, {{"gfId", girl->id()},
                                            {"cidx", platform::Value(worn->oid())},
                                            {"nidx", platform::Value(chosen_->prop()->oid())}});
}

void AlertPropReplaceItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd == Command::CHANGE_EQUIP_KEY) swapped(data.toJson());
}

void AlertPropReplaceItem::swapped(const data::Json& reply) {
  auto worn = currentPiece();
  auto girl = currentGirl();
  auto candidate = chosen_ ? std::dynamic_pointer_cast<data::EquipData>(chosen_->prop()) : nullptr;
  const auto& r = role();
  if (!worn || !girl || !candidate || !r) return;
  const auto& bag = r->bag();
  girl->replace(*worn, candidate);
  if (auto off = bag->getPropIndex(worn->oid(), worn->type())) off->setState(PropData::FREE_STATE);
  if (auto on = bag->getPropIndex(candidate->oid(), candidate->type()))
    on->setState(PropData::EQUIPED_STATE);
  girl->parseAbility(reply);
  girl->notifyObservers();
  bag->setCurrent(nullptr);
  r->girls()->setSelectEquip(nullptr);
  r->girls()->setCurrent(nullptr);
  // The girl info screen this step lands on shows her as its entry does, columns coming in.
  Common::infoActioned = true;
  Navigator::flow(Navigator::CMD_BACK);
}

void AlertPropReplaceItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  if (observing_)
    if (const auto& r = role())
      r->bag()->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(hold));
  observing_ = false;
  chosen_.reset();
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
