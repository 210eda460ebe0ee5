/*
 * Lets the player tick pieces to feed to the handed-over one, keeps the running sums and sends the
 * order. The ticks live in the grid's cells alone: totalExp, totalCash and tickedList walk the
 * cells afresh at each call, so whatever changes a tick must call showTotals afterwards, as flip,
 * tickStar and rebuild do. When the reply comes, upgraded takes the sums and the fed pieces from
 * those same cells, empties them out of the bag, and hands the enriched reply to the screen it
 * opens.
 */
#include "cc/vyx/velisse/item/bag/AlertPropUpItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/bag/BagArt.h"
#include "cc/vyx/velisse/item/kit/EquipExpItem.h"
#include "platform/core/JsonObject.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

using data::PropData;
using data::PropListData;

constexpr double BOX_Y = 540;
constexpr double EXP_BOX_X = 30;
constexpr double CASH_BOX_X = 30;
constexpr double CASH_BOX_Y = 600;
constexpr double BOX_WIDTH = 300;
constexpr double BOX_HEIGHT = 50;
constexpr double UPGRADE_X = 360;
constexpr double UPGRADE_Y = 560;
const platform::Rectangle BOX_CENTRE{20, 20, 211, 25};

// A cell without a prop, or with one that is not equipment, adds 0.
std::int32_t feedOf(const PropItemPtr& cell) {
  auto piece = std::dynamic_pointer_cast<data::EquipData>(cell->prop());
  return piece ? Common::getEquipExp(*piece) : 0;
}

}  // namespace

// The piece being upgraded is excluded by address; with a null current that test excludes nothing.
// The slot is not compared, so any etype can be fed.
bool AlertPropUpItem::isMaterial(const data::PropData& entry, const data::PropData* current) {
  return entry.type() == PropData::EQUIP && dynamic_cast<const data::EquipData*>(&entry) &&
         entry.state() == PropData::FREE_STATE && !entry.locked() && entry.star() >= 1 &&
         entry.star() <= 5 && &entry != current;
}

// The text is split at ":" and the second field read, so "1:10" gives 10. With fewer than two
// fields the rate is 0, and so is the cash shown.
std::int32_t AlertPropUpItem::costRate() {
  auto fields =
      data::Reply::split(Common::getConfigValue("sys_role", "1", "equip_exp_cost_rate"), ':');
  return fields.size() >= 2 ? data::Reply::textToInt(fields[1]) : 0;
}

void AlertPropUpItem::addLowerArt() {
  addChild(
      BagArt::grid("ui/item/item_box_1.png", EXP_BOX_X, BOX_Y, BOX_WIDTH, BOX_HEIGHT, BOX_CENTRE));
  addChild(BagArt::grid("ui/item/item_box_1.png", CASH_BOX_X, CASH_BOX_Y, BOX_WIDTH, BOX_HEIGHT,
                        BOX_CENTRE));
  addChild(BagArt::picture("ui/item/exp.png", EXP_BOX_X + 15, BOX_Y + 10));
}

void AlertPropUpItem::addControls() {
  total_ = BagArt::label(30, true);
  total_->setText("+0");
  total_->setX(EXP_BOX_X + 130);
  total_->setY(BOX_Y + 5);
  addChild(total_);
  cash_ = std::make_shared<IconItem>();
  cash_->setIcon("ui/icon/c_1.png");
  cash_->setValue("0");
  cash_->setX(CASH_BOX_X + 15);
  cash_->setY(CASH_BOX_Y);
  addChild(cash_);

  upgrade_ = BagArt::button("ui/{lang}button/up_t.png", UPGRADE_X, UPGRADE_Y);
  upgrade_->addEventListener(platform::MouseEvent::CLICK,
                             guardedListener([this](platform::Event&) { tapUpgrade(); }));
  addChild(upgrade_);
}

void AlertPropUpItem::rebuild() {
  const auto& r = role();
  if (!r) return;
  auto current = r->bag()->current();
  // The first callback borrows current by reference and so must not be kept beyond this call. Its
  // flags narrow the list and isMaterial then checks each entry in full, which also drops the
  // current piece.
  grid_.build(
      5, 1,
      [&](int star) {
        return piecesOf(
            star, PropListData::EQUIP_ONLY | PropListData::FREE_ONLY | PropListData::UNLOCKED_ONLY,
            [&](const PropData& entry) { return isMaterial(entry, current.get()); });
      },
      [this](int star) {
        auto header = std::make_shared<StarBarItem>(true);
        header->setStar(star);
        // Weak, since the header holds this listener and a strong pointer would keep it alive in a
        // cycle; the cells below do the same.
        std::weak_ptr<StarBarItem> weak = header;
        header->addEventListener("checkbox_all", guardedListener([this, weak](platform::Event&) {
                                   if (auto h = weak.lock()) tickStar(h);
                                 }));
        return header;
      },
      [this](const data::PropDataPtr& entry) {
        auto cell = std::make_shared<EquipExpItem>();
        // A tap anywhere on the cell ticks it: its pictures take no taps of their own.
        cell->setMouseChildren(false);
        cell->setProp(entry);
        std::weak_ptr<PropItem> weak = cell;
        cell->addEventListener(platform::MouseEvent::CLICK,
                               guardedListener([this, weak](platform::Event&) {
                                 if (auto c = weak.lock()) flip(c);
                               }));
        return PropItemPtr(cell);
      });
  // New cells replace the old ones, so the sums on show have to be worked out again.
  showTotals();
}

void AlertPropUpItem::flip(const PropItemPtr& cell) {
  cell->setChecked(!cell->checked());
  showTotals();
}

// Copies the header's box to the cells of its star instead of flipping them, so a star with some
// cells ticked ends up uniform.
void AlertPropUpItem::tickStar(const StarBarItemPtr& header) {
  const bool ticked = header->cheched();
  for (const auto& cell : grid_.cells())
    if (cell->star() == header->star()) cell->setChecked(ticked);
  showTotals();
}

// Summed in 64 bits so that the additions cannot overflow on the way; wrapInt then brings the sum
// to 32 bits.
std::int32_t AlertPropUpItem::totalExp() const {
  std::int64_t total = 0;
  for (const auto& cell : grid_.cells())
    if (cell->checked()) total += feedOf(cell);
  return data::Reply::wrapInt(static_cast<double>(total));
}

// The product is formed as a double, which holds any product of two 32-bit factors without integer
// overflow. 1200 experience at a rate of 10 costs 12000.
std::int32_t AlertPropUpItem::totalCash() const {
  return data::Reply::wrapInt(static_cast<double>(totalExp()) * costRate());
}

// With cells of slot indexes 7, 9 and 12 all ticked, the result is "12,9,7"; with none ticked it
// is empty, which tapUpgrade takes as nothing to send.
std::string AlertPropUpItem::tickedList() const {
  std::string list;
  const auto& cells = grid_.cells();
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    if (!(*it)->checked() || !(*it)->prop()) continue;
    if (!list.empty()) list += ",";
    list += (*it)->prop()->oid();
  }
  return list;
}

// Both fields are made in addControls; the checks let a rebuild come before that.
void AlertPropUpItem::showTotals() {
  if (total_) total_->setText("+" + std::to_string(totalExp()));
  if (cash_) cash_->setValue(std::to_string(totalCash()));
}

void AlertPropUpItem::tapUpgrade() {
  auto piece = currentPiece();
  std::string list = tickedList();
  if (!piece || list.empty()) return;
  Command::send(Command::UP_EQUIP_KEY,
                {{"idx", platform::Value(piece->oid())}, {"list", platform::Value(list)}});
}

void AlertPropUpItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd == Command::UP_EQUIP_KEY) upgraded(data);
}

void AlertPropUpItem::upgraded(const platform::Value& data) {
  const auto& r = role();
  if (!r) return;
  auto reply = data.toJson();
  // The two sums are stored by key, which needs an object, so a reply of another kind is replaced
  // by an empty one.
  if (!reply.is_object()) reply = data::Json::object();
  reply["addExp"] = totalExp();
  reply["delcash"] = totalCash();
  // Gathered in full before the first delProp, so the walk over the grid is over when the bag
  // starts to change. The vector also keeps the pieces alive while they are removed.
  std::vector<data::PropDataPtr> fed;
  for (const auto& cell : grid_.cells())
    if (cell->checked() && cell->prop()) fed.push_back(cell->prop());
  for (const auto& piece : fed) r->bag()->delProp(*piece);
  // This popup ends here: the detail that replaces it takes the reply.
  Navigator::flow(Navigator::GAME_INFO_PROP);
  // The reply is a local by now, so nothing here reads this popup's members after the flow above
  // has moved on.
  Navigator::readDatas(Command::UP_EQUIP_KEY,
                       platform::Value(std::make_shared<platform::JsonObject>(std::move(reply))));
}

}  // namespace cc::vyx::velisse::item
