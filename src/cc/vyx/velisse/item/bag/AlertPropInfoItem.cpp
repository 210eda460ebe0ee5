/*
 * Builds the detail popup of the bag's current entry and carries out what its buttons ask. init
 * observes the entry and has it notify; update then runs layout for rows, boxes and buttons, and
 * information for texts and chips. Taps send a command or open another popup, and the entry
 * changes when readDatas passes the reply to its handler. Re-roll and upgrade replies change the
 * data at once, then play a queue of steps that run drives, so the screen follows later. The
 * landings are shared by that queue and cutChips, which lets a closing popup settle what the queue
 * has not reached.
 */
#include "cc/vyx/velisse/item/bag/AlertPropInfoItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/AwordsAction.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/CurrencyData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/bag/BagArt.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem1.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/display/MouseEvent.h"
#include "vorn/media/SoundManager.h"
#include "vorn/utils/getNumberToString.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/GroupOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/SoundOper.h"
#include "vorn/utils/opers/TweenOper.h"

namespace cc::vyx::velisse::item {

namespace {

using data::Json;
using data::Reply;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::TweenOper;
using Steps = std::vector<OperPtr>;

constexpr double BOX_X = 20;
constexpr double BOX_WIDTH = 510;
constexpr double TOP_HEIGHT = 278;
constexpr double ROW_X = 35;
constexpr double ROW_WIDTH = 480;
constexpr double ROW_HEIGHT = 53;
constexpr double DIVIDER_X = 60;
constexpr double LOCK_INSET = 15;
constexpr double LEVEL_X = 50;
constexpr double LEVEL_DY = 12;
constexpr double BAR_X = 215;
constexpr double BAR_DY = 19;
constexpr double LEVEL_SCALE = 0.9;
constexpr double BUTTON_WIDTH = 160;
constexpr double CHIP_GAP = 10;
constexpr double EXP_LABEL_X = 235;
constexpr double EXP_LABEL_Y = 420;
// Heights of the lower box: the tall one leaves room for the two button lines of a slot piece, the
// short one for a single line or a description without buttons.
constexpr int GOODS_LOWER = 120;
constexpr int EQUIP_LOWER = 240;
// The popup's height before the row offset of layout is added; it already counts a lower box of
// the short height.
constexpr double BASE_HEIGHT = 480;
constexpr double FRAME_SHORTER = 32;
const platform::Rectangle ROW_CENTRE{20, 20, 588, 22};
constexpr const char* ROW_PICTURE = "ui/item/bar_back_1.png";
constexpr const char* PICTURE_FRAME = "ui/item/item_box_9.png";
constexpr const char* LEVEL_LABEL = "ui/{lang}item/equiplv_t.png";
constexpr const char* BUFF_ICON = "ui/{lang}item/equip_t.png";
constexpr std::uint32_t BAR_COLOR = 0x66CCFF;
constexpr std::uint32_t DESCRIPTION_COLOR = 0xFFFFFF;

// Returns a reference, so the case without a role needs a lasting null pointer to refer to; a
// temporary would dangle.
const data::BagDataPtr& bag() {
  static const data::BagDataPtr none;
  const auto& role = data::UserData::getInstance()->role();
  return role ? role->bag() : none;
}

const data::GirlsDataPtr& girls() {
  static const data::GirlsDataPtr none;
  const auto& role = data::UserData::getInstance()->role();
  return role ? role->girls() : none;
}

platform::TweenVars to(std::vector<std::pair<std::string, double>> properties) {
  platform::TweenVars vars;
  vars.properties = std::move(properties);
  return vars;
}

OperPtr call(std::function<void()> f) {
  return std::make_shared<FunctionOper>(std::move(f));
}

// Starts at 0, which is what the caller gets when the read stores nothing.
std::int32_t whole(const Json& reply, const char* key) {
  std::int32_t value = 0;
  Reply::read(reply, key, value, Reply::Rule::Present);
  return value;
}

// Only pieces of etype 1 to 4 can be upgraded, re-rolled and put on here; other equipment still
// gets its level row, but not these buttons.
bool isSlotPiece(const data::PropData& entry) {
  auto* piece = dynamic_cast<const data::EquipData*>(&entry);
  return piece && piece->etype() >= 1 && piece->etype() <= 4;
}

}  // namespace

AlertPropInfoItem::AlertPropInfoItem() {
  setWidth(WIDTH);
  setHeight(START_HEIGHT);
}

// ===== Small rules =====================================================================

std::string AlertPropInfoItem::abilityText(std::int32_t value, std::int32_t baseValue,
                                           std::int32_t level) {
  // Above level 1 the base value follows in brackets: value 120, base 100 at level 3 gives
  // "120(100)", at level 1 just "120".
  if (level > 1) return std::to_string(value) + "(" + std::to_string(baseValue) + ")";
  return std::to_string(value);
}

// Rounds toward zero: 1 of 3 gives 33. The division is done in double, as whole numbers would give
// 0 for anything below the maximum, and a maximum of 0 counts as an empty bar.
std::int32_t AlertPropInfoItem::percentOf(std::int32_t exp, std::int32_t maxExp) {
  if (maxExp == 0) return 0;
  return static_cast<std::int32_t>(static_cast<double>(exp) / maxExp * 100);
}

// Time to fill the rest of the bar at a steady 500 ms for the full length: from 40 percent it
// takes 300 ms, from 100 none.
int AlertPropInfoItem::fillMs(std::int32_t percent) {
  return static_cast<int>(500.0 * (100 - percent) / 100);
}

// Searches every girl's equipment for the id. Null means that nobody wears the piece, or that the
// id is empty; empty slots in a girl's list are skipped.
data::GirlDataPtr AlertPropInfoItem::wearerOf(const std::string& oid) {
  const auto& all = girls();
  if (!all || oid.empty()) return nullptr;
  for (const auto& girl : all->list()) {
    if (!girl) continue;
    for (const auto& worn : girl->equips())
      if (worn && worn->oid() == oid) return girl;
  }
  return nullptr;
}

data::EquipDataPtr AlertPropInfoItem::equip() const {
  return std::dynamic_pointer_cast<data::EquipData>(entry_);
}

// Compares the object and not just its id: an entry that is merely shown, while the bag holds
// another object or none under that id, gets neither buttons nor a visible lock.
bool AlertPropInfoItem::own() const {
  const auto& b = bag();
  return entry_ && b && b->getPropIndex(entry_->oid(), entry_->type()) == entry_;
}

// ===== Building ========================================================================

void AlertPropInfoItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  frame_ = BagArt::frame(WIDTH, START_HEIGHT - FRAME_SHORTER);
  frame_->setY(FRAME_Y);
  addChild(frame_);
  upper_ = BagArt::well(BOX_X, UPPER_Y, BOX_WIDTH, TOP_HEIGHT + ROW_STEP);
  addChild(upper_);
  lower_ = BagArt::well(BOX_X, 0, BOX_WIDTH, GOODS_LOWER);
  addChild(lower_);

  picture_ = BagArt::picture(PICTURE_FRAME);
  // The callback holds the picture weakly so that waiting for it does not keep the picture alive.
  // Centring needs the bitmap's size and is skipped while there is no bitmap.
  std::weak_ptr<Image> weakPicture = picture_;
  PictureUtil::whenShown(picture_, [weakPicture] {
    auto p = weakPicture.lock();
    if (!p || !p->bitmap()) return;
    PictureUtil::centreIn(*p, p->bitmap()->width(), p->bitmap()->height(), BOX_X, UPPER_Y,
                          BOX_WIDTH, TOP_HEIGHT);
  });
  addChild(picture_);

  cell_ = std::make_shared<PropItem>();
  cell_->setX(PictureUtil::halfDown(WIDTH - cell_->width()));
  cell_->setY(UPPER_Y + PictureUtil::halfDown(TOP_HEIGHT - cell_->height()));
  addChild(cell_);

  lock_ = std::make_shared<LockItem>();
  lock_->setX(BOX_X + BOX_WIDTH - LockItem::WIDTH - LOCK_INSET);
  lock_->setY(UPPER_Y + LOCK_INSET);
  lock_->setVisible(false);
  lock_->addEventListener(platform::MouseEvent::CLICK,
                          guardedListener([this](platform::Event&) { tapLock(); }));
  addChild(lock_);

  // Two containers split what is redrawn: layout empties this one with the row pictures,
  // information empties the next with chips or description. The second is added later, so its
  // contents draw over the rows, and a re-roll can fade it alone. The level and bar stay outside
  // both and survive a refresh, which the upgrade steps rely on.
  layout_ = std::make_shared<Item>();
  addChild(layout_);
  info_ = std::make_shared<Item>();
  info_->setY(INFO_Y);
  addChild(info_);

  level_ = std::make_shared<IconStateItem>("num1");
  level_->setType(LEVEL_LABEL);
  level_->setScaleX(LEVEL_SCALE);
  level_->setScaleY(LEVEL_SCALE);
  level_->setX(LEVEL_X);
  level_->setVisible(false);
  addChild(level_);
  bar_ = std::make_shared<ExpBarItem>(BAR_COLOR);
  bar_->setX(BAR_X);
  bar_->setPercent(0);
  bar_->setVisible(false);
  addChild(bar_);

  close_ = BagArt::closeButton(WIDTH);
  close_->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this](platform::Event&) { tapClose(); }));
  addChild(close_);

  const auto& b = bag();
  entry_ = b ? b->current() : nullptr;
  // Without a current entry the popup stays an empty shell that can still be closed; update and
  // readDatas return early on the same condition.
  if (!entry_) return;
  // The cell takes the entry first, so the notification below is the one full refresh.
  cell_->setProp(entry_);
  observing_ = entry_->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
  entry_->notifyObservers();
}

void AlertPropInfoItem::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                               const platform::Value& key) {
  if (!entry_ || observable != entry_) return;
  // A notification without a key redraws everything, the key "lock" only sets the lock picture,
  // and other keys change nothing here.
  const bool plain = key.isNull() || key.toString().empty();
  if (plain) refresh();
  if ((plain || key.toString() == "lock") && lock_) lock_->setLocked(entry_->locked());
}

void AlertPropInfoItem::refresh() {
  layout();
  information();
}

// Works downward with e, the distance below the first row's top. With S for ROW_STEP, goods end at
// S + 20, a slot piece of etype 1 to 3 at 2S + 140 and one of etype 4 at 3S + 140; the popup's
// height is 480 plus that. It runs on every full refresh, so it first removes the rows and buttons
// of the last run.
void AlertPropInfoItem::layout() {
  if (!layout_) return;
  layout_->removeChildren();
  removeButtons();
  // Puts back the framed cell, which an earlier run may have hidden in favour of a large picture.
  cell_->setVisible(true);
  picture_->setSource(PictureUtil::asset(PICTURE_FRAME));

  layout_->addChild(BagArt::grid(ROW_PICTURE, ROW_X, ROW_Y, ROW_WIDTH, ROW_HEIGHT, ROW_CENTRE));
  double e = ROW_STEP;
  const auto piece = equip();
  if (piece) {
    // With showType 1 the large picture takes the cell's place. If no path comes out of the
    // configuration, the cell and its frame stay.
    if (piece->showType() == 1) {
      auto path = Common::getCellPath(
          "ui/icon/", Common::getConfigValue("sys_equip", std::to_string(piece->id()), "pic_id"),
          ".png");
      if (!path.empty()) {
        picture_->setSource(PictureUtil::asset(path));
        cell_->setVisible(false);
      }
    }
    // Etype 4 has one more row, which equipInformation fills with the percentage chips; the level
    // row moves down by one step.
    if (piece->etype() == 4) {
      layout_->addChild(
          BagArt::grid(ROW_PICTURE, ROW_X, ROW_Y + e, ROW_WIDTH, ROW_HEIGHT, ROW_CENTRE));
      e += ROW_STEP;
    }
    layout_->addChild(
        BagArt::grid(ROW_PICTURE, ROW_X, ROW_Y + e, ROW_WIDTH, ROW_HEIGHT, ROW_CENTRE));
    level_->setY(ROW_Y + e + LEVEL_DY);
    bar_->setY(ROW_Y + e + BAR_DY);
    e += ROW_STEP;
  }
  // Set before the gaps are added, so the upper box ends with the last row. The two steps of 10
  // that follow lie above and below the divider.
  upper_->setHeight(TOP_HEIGHT + e);
  e += 10;
  layout_->addChild(BagArt::picture(BagArt::DIVIDER, DIVIDER_X, ROW_Y + e));
  e += 10;
  const double lowerTop = ROW_Y + e;
  lower_->setY(lowerTop);
  if (isSlotPiece(*entry_)) {
    lower_->setHeight(EQUIP_LOWER);
    // The base height already includes 120 for the lower box, so only the other 120 of the tall
    // one is added.
    e += EQUIP_LOWER - GOODS_LOWER;
  } else {
    lower_->setHeight(GOODS_LOWER);
  }
  placeButtons(lowerTop);
  setHeight(BASE_HEIGHT + e);
  frame_->setHeight(BASE_HEIGHT + e - FRAME_SHORTER);
}

ButtonPtr AlertPropInfoItem::operationButton(const std::string& path, double x, double y,
                                             void (AlertPropInfoItem::*tap)()) {
  // The handler comes as a member pointer, so one guarded listener serves every operation button.
  auto button = BagArt::button(path, x, y);
  button->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this, tap](platform::Event&) { (this->*tap)(); }));
  addChild(button);
  return button;
}

// Buttons appear only for an entry that the bag itself holds. The tap handlers behind them can
// therefore use entry_ without a check.
void AlertPropInfoItem::placeButtons(double lowerTop) {
  if (!own()) return;
  if (isSlotPiece(*entry_)) {
    // Centres a button of 160 in the left half; adding half the popup's width gives the matching
    // place in the right half.
    const double left = PictureUtil::halfDown(WIDTH / 2 - BUTTON_WIDTH);
    const double right = WIDTH / 2 + left;
    upgrade_ = operationButton("ui/{lang}button/up_t.png", left, lowerTop + 20,
                               &AlertPropInfoItem::tapUpgrade);
    reroll_ = operationButton("ui/{lang}button/refinery_t.png", right, lowerTop + 20,
                              &AlertPropInfoItem::tapReroll);
    putOn_ = operationButton("ui/{lang}button/replace_t.png", left, lowerTop + 120,
                             &AlertPropInfoItem::tapPutOn);
  } else if (entry_->type() == data::PropData::ITEM) {
    use_ = operationButton("ui/{lang}button/use_t.png", PictureUtil::halfDown(WIDTH - BUTTON_WIDTH),
                           lowerTop + 20, &AlertPropInfoItem::tapUse);
  }
}

void AlertPropInfoItem::removeButtons() {
  // Moving the pointer out leaves the member null, so the accessors do not return a button that
  // has left the popup when layout makes no new one.
  for (auto* button : {&upgrade_, &reroll_, &putOn_, &use_})
    if (auto b = std::move(*button)) b->remove();
}

// Refills the chips or the description from the entry's present values without touching the rows,
// which is why a re-roll can call it alone halfway through its fade.
void AlertPropInfoItem::information() {
  if (!info_ || !entry_) return;
  // On repeated calls this is the entry the cell already shows, which the cell ignores.
  cell_->setProp(entry_);
  info_->removeChildren();
  chips_.clear();
  buffs_.clear();
  description_.reset();
  if (auto piece = equip())
    equipInformation(*piece);
  else
    goodsInformation(*entry_);
}

void AlertPropInfoItem::equipInformation(const data::EquipData& piece) {
  bar_->setVisible(true);
  level_->setVisible(true);
  lock_->setVisible(own());
  lock_->setLocked(piece.locked());
  level_->setValue(std::to_string(piece.level()));
  bar_->setPercent(percentOf(piece.exp(), piece.maxExp()));

  for (const auto& ability : piece.ability()->getAbilitys()) {
    // Abilities at zero or below get no chip, so the row closes up instead of showing a gap.
    if (!ability || ability->value() <= 0) continue;
    auto chip = std::make_shared<IconStateItem>();
    const std::int32_t type = ability->type();
    if (auto icon = Common::getAbilityPath(type)) chip->setIcon(*icon);
    if (auto name = Common::getAbilityTextPicPath(type)) chip->setType(*name);
    chip->setValue(abilityText(ability->value(), ability->ovalue(), piece.level()));
    info_->addChild(chip);
    chips_.push_back(chip);
  }
  // The chips are laid out between x 45 and 505, which is the row less a gap of 10 at each end.
  BagArt::layRow(chips_, CHIP_X, 0, ROW_X + CHIP_GAP, ROW_X + ROW_WIDTH - CHIP_GAP);
  // The second line of chips belongs to the extra row that layout adds for etype 4 under the same
  // condition; the two must stay in step.
  if (piece.etype() != 4) return;
  for (const auto& buff : piece.abilityp()->getAbilitys()) {
    if (!buff || buff->value() <= 0) continue;
    auto chip = std::make_shared<IconStateItem1>();
    chip->setIcon(BUFF_ICON);
    if (auto name = Common::getAbilityTextPicPath(buff->type())) chip->setType(*name);
    chip->setValue("+" + std::to_string(buff->value()) + "%");
    info_->addChild(chip);
    buffs_.push_back(chip);
  }
  BagArt::layRow(buffs_, CHIP_X, ROW_STEP, ROW_X + CHIP_GAP, ROW_X + ROW_WIDTH - CHIP_GAP);
}

void AlertPropInfoItem::goodsInformation(const data::PropData& entry) {
  bar_->setVisible(false);
  level_->setVisible(false);
  lock_->setVisible(false);
  description_ = std::make_shared<Text>();
  description_->setType(Text::TEXT_LABEL_CENTER);
  description_->setSize(24);
  description_->setBold(true);
  description_->setColor(DESCRIPTION_COLOR);
  // A material is described by its own table's row, goods by theirs.
  const char* table = entry.type() == data::PropData::MATERIAL ? "sys_material" : "sys_goods";
  description_->setText(Common::getConfigValue(table, std::to_string(entry.id()), "desc"));
  description_->setX(PictureUtil::halfDown(WIDTH - description_->width()));
  // The text is centred in the row, but its parent starts at INFO_Y, so the distance from the
  // row's top is taken off again. A text 31 high sits 11 below the top of the 53 high row.
  description_->setY(PictureUtil::halfDown(ROW_HEIGHT - description_->height()) - (INFO_Y - ROW_Y));
  info_->addChild(description_);
}

// ===== Controls ========================================================================

void AlertPropInfoItem::clearHandOver() {
  if (const auto& g = girls()) {
    g->setCurrent(nullptr);
    g->setSelectEquip(nullptr);
  }
  if (const auto& b = bag()) b->setCurrent(nullptr);
}

void AlertPropInfoItem::tapClose() {
  // Clearing waits until the flow call has returned, so whatever that call runs still finds the
  // hand-over.
  Navigator::flow(Navigator::CMD_BACK);
  clearHandOver();
}

void AlertPropInfoItem::tapLock() {
  if (!equip() || !own()) return;
  // Only asks for the change. readDatas has no case for this command; the picture changes when the
  // entry notifies with "lock" or without a key.
  Command::send(Command::LOCK_EQUIP_KEY, {{"idx", platform::Value(entry_->oid())}});
}

void AlertPropInfoItem::tapUpgrade() {
  Navigator::flow(Navigator::GAME_INFO_PROPUP);
}

void AlertPropInfoItem::tapReroll() {
  // A tap is ignored while a presentation plays, so a second re-roll cannot cut into the steps of
  // the first.
  if (presenting()) return;
  Command::send(Command::FLUSH_ABILITY_EQUIP_KEY, {{"idx", platform::Value(entry_->oid())}});
}

void AlertPropInfoItem::tapUse() {
  if (presenting()) return;
  Command::send(Command::USE_ITEM_KEY, {{"idx", platform::Value(entry_->oid())}});
}

data::GirlDataPtr AlertPropInfoItem::putOnGirl() const {
  const auto& g = girls();
  return g ? g->getCurrentGirl() : nullptr;
}

// Turns what the girl wears into the bag's own object for it, so that callers can compare it with
// entry_ by pointer and set its state. Null if the slot is empty or the bag has no such piece.
data::PropDataPtr AlertPropInfoItem::wornEntryOf(const data::GirlData& girl,
                                                 std::int32_t slot) const {
  auto worn = girl.getEquip(slot);
  const auto& b = bag();
  if (!worn || !b) return nullptr;
  return b->getPropIndex(worn->oid(), data::PropData::EQUIP);
}

// Chooses between asking the player and sending at once. A girl already handed over, or a piece
// that is worn, leads to the replace popup; a free piece goes straight to the current girl.
void AlertPropInfoItem::tapPutOn() {
  auto piece = equip();
  const auto& g = girls();
  if (!piece || !g) return;
  if (g->current()) {
    Navigator::flow(Navigator::GAME_INFO_REPLACE);
    return;
  }
  auto girl = putOnGirl();
  if (!girl) return;
  auto worn = girl->getEquip(piece->etype());
  auto wornEntry = wornEntryOf(*girl, piece->etype());
  if (piece->state() == data::PropData::EQUIPED_STATE) {
    g->setCurrent(girl);
    // If the current girl wears A in this slot and the worn piece shown is B, A is handed over; if
    // her slot is empty, B itself is.
    auto handed = std::dynamic_pointer_cast<data::EquipData>(wornEntry ? wornEntry : entry_);
    g->setSelectEquip(handed);
    bag()->setCurrent(handed);
    Navigator::flow(Navigator::GAME_INFO_REPLACE);
    return;
  }
  // The girl already has this very piece on, so there is nothing to send.
  if (wornEntry == entry_) return;
  // With nothing worn in that slot the piece fills it: nothing is taken off.
  Command::send(Command::CHANGE_EQUIP_KEY,
                {{"gfId", platform::Value(static_cast<double>(girl->id()))},
                 {"cidx", platform::Value(worn ? worn->oid() : std::string())},
                 {"nidx", platform::Value(piece->oid())}});
}

// ===== Replies =========================================================================

void AlertPropInfoItem::readDatas(int cmd, const platform::Value& data) {
  if (!entry_) return;
  switch (cmd) {
    case Command::CHANGE_EQUIP_KEY:
      putOnReply(data.toJson());
      break;
    case Command::FLUSH_ABILITY_EQUIP_KEY:
      rerollReply(data.toJson());
      break;
    case Command::USE_ITEM_KEY:
      useReply(data);
      break;
    case Command::UP_EQUIP_KEY:
      upgradeReply(data.toJson());
      break;
    default:
      break;
  }
}

void AlertPropInfoItem::putOnReply(const Json& reply) {
  auto piece = equip();
  auto girl = putOnGirl();
  // The conditions of tapPutOn are checked again, because the entry, the girl or the hand-over may
  // have changed between the request and its reply.
  if (!piece || !girl || girls()->current()) return;
  auto takenOff = wornEntryOf(*girl, piece->etype());
  if (takenOff == entry_) return;
  // With a piece to take off the two are swapped and the old one is freed; otherwise the slot is
  // just filled. The girl's abilities are read from the reply after that, and her observers are
  // told once everything agrees.
  if (takenOff) {
    girl->replace(*takenOff, piece);
    takenOff->setState(data::PropData::FREE_STATE);
  } else {
    girl->putOn(piece);
  }
  piece->setState(data::PropData::EQUIPED_STATE);
  girl->parseAbility(reply);
  girl->notifyObservers();
  Navigator::flow(Navigator::CMD_BACK);
  clearHandOver();
}

void AlertPropInfoItem::useReply(const platform::Value& data) {
  auto held = entry_;
  if (const auto& b = bag()) b->delPropIndex(held->oid(), held->type(), 1);
  // Shows the new count while some are left: from 3 to 2 the popup stays open, from 1 to 0 it
  // steps back. The rewards are handled last, after the popup has decided whether to leave.
  held->notifyObservers();
  if (held->count() <= 0) Navigator::flow(Navigator::CMD_BACK);
  std::make_shared<action::AwordsAction>()->readDatas(Command::USE_ITEM_KEY, data);
}

void AlertPropInfoItem::rerollReply(const Json& reply) {
  auto piece = equip();
  if (!piece) return;
  vorn::media::SoundManager::play(Common::getPath("media/lianhua.mp3", 5));
  // The piece and its wearer take the new values at once. The chips are redrawn later, between the
  // two fades, so the old values are seen going out.
  piece->parse(reply);
  if (auto wearer = wearerOf(piece->oid())) {
    wearer->parseAbility(reply);
    wearer->notifyObservers();
  }
  // The cost and the redraw are separate lanes of one group and play side by side.
  Steps lanes;
  rerollCost(lanes, *piece);
  rerollRedraw(lanes);
  play({std::make_shared<vorn::utils::opers::GroupOper>(std::move(lanes))});
}

void AlertPropInfoItem::rerollCost(Steps& lanes, const data::EquipData& piece) {
  const std::int32_t gold = Reply::textToInt(
      Common::getConfigValue("sys_equip", std::to_string(piece.id()), "need_reset_gold"));
  // A cost of zero or less takes nothing from the bag and adds no lane.
  if (gold <= 0) return;
  if (const auto& b = bag()) {
    data::CurrencysData cost;
    cost.gold()->setValue(gold);
    b->delCurrency(cost);
  }
  auto chip = std::make_shared<IconItem>();
  chip->setIcon("ui/icon/c_2.png");
  chip->setValue(vorn::utils::getNumberToString(-gold, 1));
  action::ChipSteps::placeMiddle(chip);
  // The gold leaves the bag above, but the counter hears "tween_gold" only when the chip lands.
  // The record is also kept in landings_, so that cutChips can deliver the key if the flight is
  // broken off.
  auto landing = std::make_shared<Landing>(Landing{chip, "tween_gold"});
  landings_.push_back(landing);
  Steps steps;
  action::ChipSteps::wait(steps, 100);
  action::ChipSteps::pop(steps, chip);
  action::ChipSteps::fly(steps, chip, action::ChipSteps::goldX());
  steps.push_back(landStep(landing));
  lanes.push_back(std::make_shared<vorn::utils::opers::Queue>(std::move(steps)));
}

// Fades cell and information out, refills them while they are invisible, and fades them in again,
// one step after another.
void AlertPropInfoItem::rerollRedraw(Steps& lanes) {
  Steps steps;
  steps.push_back(std::make_shared<TweenOper>(cell_, FADE_MS, to({{"alpha", 0}})));
  steps.push_back(std::make_shared<TweenOper>(info_, FADE_MS, to({{"alpha", 0}})));
  // The step outlives this call, so it checks that the popup still exists before touching it.
  std::weak_ptr<platform::DisplayObject> weak = self();
  steps.push_back(call([this, weak] {
    if (weak.lock()) information();
  }));
  steps.push_back(std::make_shared<TweenOper>(cell_, FADE_MS, to({{"alpha", 1}})));
  steps.push_back(std::make_shared<TweenOper>(info_, FADE_MS, to({{"alpha", 1}})));
  lanes.push_back(std::make_shared<vorn::utils::opers::Queue>(std::move(steps)));
}

void AlertPropInfoItem::upgradeReply(const Json& reply) {
  auto piece = equip();
  if (!piece || !reply.is_object()) return;
  // A reply naming another slot is not about the piece shown.
  if (const Json* index = Reply::get(reply, "index");
      index && Reply::toText(*index) != piece->oid())
    return;
  // Level and percent are taken before the piece is parsed, because the bar has to start from
  // where it stood.
  const std::int32_t oldLevel = piece->level();
  const std::int32_t oldPercent = percentOf(piece->exp(), piece->maxExp());
  if (auto wearer = wearerOf(piece->oid())) {
    wearer->parseAbility(reply);
    wearer->notifyObservers();
  }
  Steps steps;
  const std::int32_t cash = whole(reply, "delcash");
  if (cash > 0) upgradeCash(steps, cash);
  piece->parse(reply);
  upgradeExperience(steps, reply, oldLevel, oldPercent);
  play(std::move(steps));
}

void AlertPropInfoItem::upgradeCash(Steps& steps, std::int32_t cash) {
  if (const auto& b = bag()) {
    data::CurrencysData cost;
    cost.cash()->setValue(cash);
    b->delCurrency(cost);
  }
  auto record = std::make_shared<data::CurrencyData>();
  record->setType(data::BagData::CASH_CURRENCY);
  record->setValue(cash);
  auto chip = std::make_shared<IconItem>();
  chip->setIcon("ui/icon/c_1.png");
  chip->setValue(vorn::utils::getNumberToString(-cash, 1));
  chip->setData(platform::Value(record));
  // The spend chip's flight under the cash counter: in at y 85, out at y 55, then the roll.
  action::ChipSteps::FlightTable table;
  table.flights[action::ChipSteps::Kind::CASH] =
      action::ChipSteps::counterFlight(action::ChipSteps::Kind::CASH, 105, 85, 55);
  // The flight is kept in a member so that cutChips can end it early; when it has no group, the
  // upgrade plays without it.
  cashFlight_ = action::ChipSteps::fly(std::vector<std::shared_ptr<Item>>{chip}, table);
  if (cashFlight_.group) steps.push_back(cashFlight_.group);
}

// Replays the gain on the bar. From level 3 at 40 percent to level 5 at 25, it fills in 300 ms,
// shows 4, fills from zero in 500 ms, shows 5, and then moves to 25 in 500 ms.
void AlertPropInfoItem::upgradeExperience(Steps& steps, const Json& reply, std::int32_t oldLevel,
                                          std::int32_t oldPercent) {
  std::weak_ptr<platform::DisplayObject> weak = self();
  const std::int32_t gained = whole(reply, "addExp");
  if (gained > 0) {
    expLabel_ = std::make_shared<ExpItem>();
    expLabel_->setValue("Exp+" + std::to_string(gained));
    expLabel_->setX(EXP_LABEL_X);
    expLabel_->setY(EXP_LABEL_Y);
    expLabel_->setVisible(false);
    addChild(expLabel_);
    // The steps hold the label they were made with, and the member is cleared only if it still
    // names that label, so a newer one is left alone.
    auto label = expLabel_;
    steps.push_back(call([label] { label->setVisible(true); }));
    action::ChipSteps::wait(steps, 300);
    steps.push_back(call([this, weak, label] {
      if (!weak.lock()) return;
      label->remove();
      if (expLabel_ == label) expLabel_.reset();
    }));
  }
  // If the reply gives no level the difference is not above zero, the loop is skipped and d stays
  // 0: the bar then goes to its new percent with no duration.
  const std::int32_t levels = whole(reply, "level") - oldLevel;
  std::int32_t p = oldPercent;
  int d = 0;
  for (std::int32_t i = 1; i <= levels; ++i) {
    d = fillMs(p);
    action::ChipSteps::sound(steps, action::ChipSteps::landSound());
    steps.push_back(std::make_shared<TweenOper>(bar_, d, to({{"percent", 100}})));
    auto bar = bar_;
    auto level = level_;
    const std::int32_t shown = oldLevel + i;
    steps.push_back(call([bar, level, shown] {
      bar->setPercent(0);
      level->setValue(std::to_string(shown));
    }));
    // From the second level on the bar starts empty, so each further fill takes the full 500 ms.
    p = 0;
  }
  auto piece = equip();
  steps.push_back(std::make_shared<TweenOper>(
      bar_, d, to({{"percent", static_cast<double>(percentOf(piece->exp(), piece->maxExp()))}})));
  auto held = entry_;
  // The closing notification refreshes the whole popup, which brings in the abilities that the
  // steps before it did not touch.
  steps.push_back(call([held] { held->notifyObservers(); }));
}

// ===== The presentation ================================================================

void AlertPropInfoItem::play(Steps steps) {
  // A presentation still running is detached before it is disposed, so queue() does not return a
  // disposed one meanwhile.
  if (auto running = queue()) {
    setQueue(nullptr);
    running->dispose();
  }
  if (steps.empty()) return;
  auto sequence = std::make_shared<vorn::utils::opers::Queue>(std::move(steps));
  setQueue(sequence);
  sequence->execute();
  pump(true);
}

OperPtr AlertPropInfoItem::landStep(const std::shared_ptr<Landing>& landing) {
  return call([landing] {
    // The flag is shared with cutChips, so whichever comes first tells the counter and the other
    // does nothing.
    if (landing->sent) return;
    landing->sent = true;
    if (const auto& role = data::UserData::getInstance()->role())
      role->notifyObservers(platform::Value(landing->key));
  });
}

void AlertPropInfoItem::run(int interval) {
  auto sequence = queue();
  if (!sequence) {
    pump(false);
    return;
  }
  // The end is noticed on the call after the last step. Only then are the landings and the cash
  // flight let go, as cutChips needs them for as long as steps may be pending.
  if (sequence->step() != vorn::utils::opers::Oper::END) {
    sequence->run(interval);
    return;
  }
  setQueue(nullptr);
  sequence->dispose();
  pump(false);
  landings_.clear();
  cashFlight_ = {};
}

void AlertPropInfoItem::cutChips() {
  cashFlight_.cut();
  cashFlight_ = {};
  // The list is moved out first, so a notification that leads back here finds it empty.
  auto pending = std::move(landings_);
  for (const auto& landing : pending) {
    if (auto parent = landing->chip->parent()) parent->removeChild(landing->chip);
    // The chip is taken off the screen in either case, but a counter that already had its key is
    // not told again.
    if (landing->sent) continue;
    landing->sent = true;
    if (const auto& role = data::UserData::getInstance()->role())
      role->notifyObservers(platform::Value(landing->key));
  }
}

void AlertPropInfoItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  // Frames stop and the entry is let go before the view is taken down, so neither reaches a
  // half-disposed popup. The chips are cut last: counters still waiting for a landing get their
  // key although the queue will not deliver it.
  pump(false);
  if (observing_ && entry_) entry_->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(hold));
  observing_ = false;
  AlertItem::dispose();
  cutChips();
}

}  // namespace cc::vyx::velisse::item
