/*
 * Fills the picker's grid with the pieces that may take the worn piece's place and carries one
 * choice through to the exchange. rebuild reads the hand-over and filters the bag through
 * isCandidate; a tap on a cell goes to choose, which fills the chip row, and tapSwap sends both
 * slot indexes. The data stays as it is until the reply reaches swapped, which reads the hand-over
 * and chosen_ again, books the exchange, then clears the hand-over and navigates back.
 */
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

constexpr double CHIP_FRAME_X = 50;
constexpr double CHIP_FRAME_Y = 565;
constexpr double CHIP_FRAME_WIDTH = 300;
constexpr double CHIP_FRAME_HEIGHT = 65;
constexpr double SWAP_X = 360;
constexpr double SWAP_Y = 563;
const platform::Rectangle CHIP_FRAME_CENTRE{20, 20, 211, 25};

// Can be null, without a role or without a handed-over girl: isCandidate copes with that, while
// tapSwap and swapped stop.
data::GirlDataPtr currentGirl() {
  const auto& r = data::UserData::getInstance()->role();
  return r ? r->girls()->current() : nullptr;
}

}  // namespace

// The worn piece is told apart by address, so a different piece with the same star and slot still
// passes. With etype 1 the piece's special must equal the girl's id: special 12 passes for girl 12
// but not for girl 13, and a null girl rejects it. Other etypes skip that test.
bool AlertPropReplaceItem::isCandidate(const data::PropData& entry, const data::EquipData& worn,
                                       const data::GirlData* girl) {
  auto* piece = dynamic_cast<const data::EquipData*>(&entry);
  if (!piece || piece->type() != PropData::EQUIP || piece->state() != PropData::FREE_STATE)
    return false;
  if (piece->star() < 1 || piece->star() > 5 || piece == &worn) return false;
  if (piece->etype() != worn.etype()) return false;
  return worn.etype() != 1 || (girl && piece->special() == girl->id());
}

void AlertPropReplaceItem::addLowerArt() {
  addChild(BagArt::grid("ui/item/item_box_1.png", CHIP_FRAME_X, CHIP_FRAME_Y, CHIP_FRAME_WIDTH,
                        CHIP_FRAME_HEIGHT, CHIP_FRAME_CENTRE));
}

void AlertPropReplaceItem::addControls() {
  chipLayer_ = std::make_shared<Item>();
  addChild(chipLayer_);

  swap_ = BagArt::button("ui/{lang}button/replace_t.png", SWAP_X, SWAP_Y);
  swap_->addEventListener(platform::MouseEvent::CLICK,
                          guardedListener([this](platform::Event&) { tapSwap(); }));
  addChild(swap_);
}

void AlertPropReplaceItem::rebuild() {
  chosen_.reset();
  // The layer is made in addControls; the check lets this run before then.
  if (chipLayer_) chipLayer_->removeChildren();
  chips_.clear();
  auto worn = currentPiece();
  auto girl = currentGirl();
  const auto& r = role();
  if (!worn || !r) {
    grid_.clear();
    return;
  }
  // The first callback borrows worn and girl by reference, so it is valid only while this function
  // runs. The bounds 5 and 1 match the stars isCandidate accepts.
  grid_.build(
      5, 1,
      [&](int star) {
        return piecesOf(
            star, PropListData::EQUIP_ONLY | PropListData::FREE_ONLY,
            [&](const PropData& entry) { return isCandidate(entry, *worn, girl.get()); });
      },
      [](int star) {
        auto header = std::make_shared<StarBarItem>(false);
        header->setStar(star);
        return header;
      },
      [this](const data::PropDataPtr& entry) {
        auto cell = std::make_shared<PropItem>();
        cell->setProp(entry);
        // The listener belongs to the cell, so a strong pointer in it would make a cycle that
        // keeps the cell alive.
        std::weak_ptr<PropItem> weak = cell;
        cell->addEventListener(platform::MouseEvent::CLICK,
                               guardedListener([this, weak](platform::Event&) {
                                 if (auto c = weak.lock()) choose(c);
                               }));
        return PropItemPtr(cell);
      });
}

void AlertPropReplaceItem::choose(const PropItemPtr& cell) {
  // Tapping the chosen cell again leaves it chosen; moving the tick from the old cell to the new
  // one keeps a single choice.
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
    // Abilities at zero or below get no chip, and the row closes up over them.
    if (!ability || ability->value() <= 0) continue;
    auto chip = std::make_shared<IconStateItem>();
    if (auto icon = Common::getAbilityPath(ability->type())) chip->setIcon(*icon);
    if (auto name = Common::getAbilityTextPicPath(ability->type())) chip->setType(*name);
    chip->setValue(std::to_string(ability->value()));
    chipLayer_->addChild(chip);
    chips_.push_back(chip);
  }
  // The row may span x 65 to 340, ten short of the frame's right edge at 350. Start and left bound
  // are equal, so a row that is too long cannot shift and is shrunk instead: a width of 350 gives
  // 275 / 350, about 0.79.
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
  // The states are set on the bag's entries, found by slot index and type; one that is not found
  // is skipped.
  if (auto off = bag->getPropIndex(worn->oid(), worn->type())) off->setState(PropData::FREE_STATE);
  if (auto on = bag->getPropIndex(candidate->oid(), candidate->type()))
    on->setState(PropData::EQUIPED_STATE);
  // The reply's abilities go in before the observers are told, so that they read the new figures.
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
  // A repeated call ends here, so the base class is taken down once.
  if (disposeed()) return;
  chosen_.reset();
  PropPickItem::dispose();
}

}  // namespace cc::vyx::velisse::item
