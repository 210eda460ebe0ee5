/*
 * Shows one of the player's girls with her abilities and worn pieces, and plays an entrance when
 * the screen is opened. open() raises a shared flag and picks the plain screen or a story; the
 * first update() for the girl takes the flag down and starts the entrance. init() builds the
 * parts, then observes the girl and has her notify, which leads to that update(). While the
 * entrance runs, run() drives the queue and the title, name and buttons stay hidden until
 * endEntrance().
 */
#include "cc/vyx/velisse/ui/InfoUI.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/EditNameAction.h"
#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/naming/AlertEditName.h"
#include "cc/vyx/velisse/ui/GirlScreens.h"
#include "cc/vyx/velisse/utils/stores/Qh360Util.h"
#include "vorn/utils/opers/DelayOper.h"
#include "vorn/utils/opers/FunctionOper.h"
#include "vorn/utils/opers/GroupOper.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/TweenOper.h"

namespace cc::vyx::velisse::ui {

namespace {

using vorn::utils::opers::DelayOper;
using vorn::utils::opers::FunctionOper;
using vorn::utils::opers::GroupOper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::Queue;
using vorn::utils::opers::TweenOper;

constexpr std::int32_t STORY_TYPE = 1;

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

platform::TweenVars to(std::initializer_list<std::pair<std::string, double>> values) {
  platform::TweenVars vars;
  vars.properties.assign(values.begin(), values.end());
  return vars;
}

// A piece comes in: transparent, then it fades in, then it moves to its open place.
OperPtr comeIn(const platform::DisplayObjectPtr& piece, double x, double y) {
  // Transparency is a step of the queue, so it is set when the piece's turn comes and not while
  // the queue is being built.
  return std::make_shared<Queue>(std::vector<OperPtr>{
      std::make_shared<FunctionOper>([piece] { piece->setAlpha(0); }),
      std::make_shared<TweenOper>(piece, InfoUI::PIECE_FADE_MS, to({{"alpha", 1}})),
      std::make_shared<TweenOper>(piece, InfoUI::PIECE_MOVE_MS, to({{"x", x}, {"y", y}}))});
}

}  // namespace

InfoUI::InfoUI() {
  // init() lays everything out by width() and height(), so the size has to be set before it.
  setSize(item::PictureUtil::stageWidth(), item::PictureUtil::stageHeight());
}

void InfoUI::open() {
  Common::infoActioned = true;
  const auto& girls = role()->girls();
  // The girl the screen shows, whatever page the menu is on.
  auto girl = girls->getCurrentGirl();
  auto piece = girl ? girl->getEquip(1) : nullptr;
  auto plot = piece ? Common::getConfigValue("sys_equip", std::to_string(piece->id()), "plot")
                    : std::string();
  // The cell reads story:chance, so "s12:30" gives story "s12" and chance 30, and a cell without a
  // second field has chance 0. front() relies on split() giving at least one field even for an
  // empty text.
  auto fields = data::Reply::split(plot, ':');
  const std::string& story = fields.front();
  if (story.empty()) {
    Navigator::flow(Navigator::GAME_INFO);
    return;
  }
  std::int32_t chance = fields.size() > 1 ? data::Reply::textToInt(fields[1]) : 0;
  double u1 = Common::random();
  double u2 = Common::random();
  // The chance is compared with a product of two draws, not with a percentage. With chance 30,
  // draws of 0.05 and 0.04 give 5 * 4 - 30 = -10 and the story plays; 0.5 and 0.4 give 1970 and it
  // doesn't. The cast drops the fraction, so a product of 29.5 gives 0, which is no story either.
  auto r = static_cast<long long>(u1 * 100 * (u2 * 100) - chance);
  if (r < 0) {
    girls->story()->setType(STORY_TYPE);
    girls->story()->setOid(story);
    Navigator::flow(Navigator::GAME_INFO_STORY);
    return;
  }
  Navigator::flow(Navigator::GAME_INFO);
}

void InfoUI::init() {
  Item::init();
  double w = width();
  pager_ = GirlScreens::base(*this);
  pager_->setTouched(false);
  const auto& list = role()->girls()->list();
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto view = std::make_shared<item::GirlInfoItem>();
    // Pages lie side by side: on a screen 960 wide the third girl's view is at x 1920.
    view->setX(static_cast<double>(i) * w);
    // The view may join the pager only later, when the pager reaches the stage; its girl is set
    // without waiting for that.
    GirlScreens::addPage(pager_, view);
    view->setGirl(list[i]);
    views_.push_back(view);
  }
  pager_->setCount(static_cast<int>(list.size()));

  columns_ = item::GirlColumns::create(
      std::dynamic_pointer_cast<platform::DisplayObjectContainer>(self()), false, false);
  columns_->onSlideEnd = guarded([this] { showChrome(true); });
  for (const auto& slot : columns_->slots()) {
    // The slot owns this listener, so a strong pointer to the slot in it would keep the slot alive
    // for good.
    std::weak_ptr<item::EquipItem> weak = slot;
    slot->addEventListener("click", guardedListener([this, weak](platform::Event&) {
                             if (auto s = weak.lock()) tapSlot(s);
                           }));
  }

  title_ = GirlScreens::titleBar(w);
  addChild(title_);
  name_ = GirlScreens::nameText(50);
  addChild(name_);
  rename_ =
      std::make_shared<item::Button>(item::PictureUtil::image("ui/{lang}button/edit_name_t.png"));
  rename_->setX(static_cast<int>(0.55 * w - 58));
  rename_->setY(20);
  rename_->addEventListener("click", guardedListener([](platform::Event&) {
                              Navigator::pop(item::AlertEditName::show(-1), true, "center");
                            }));
  addChild(rename_);

  auto channel = Common::getPlatform();
  std::string accountPicture;
  if (channel == "360")
    accountPicture = "ui/{lang}button/switch_acct_t.png";
  else if (channel == "KY" || channel == "Nd91")
    accountPicture = "ui/{lang}button/user_center_t.png";
  // On other channels account_ stays null, which showChrome() allows for.
  if (!accountPicture.empty()) {
    account_ = std::make_shared<item::Button>(item::PictureUtil::image(accountPicture));
    account_->setX(static_cast<int>(0.75 * w - 58));
    account_->setY(20);
    bool switches = channel == "360";
    account_->addEventListener("click", guardedListener([switches](platform::Event&) {
                                 if (switches)
                                   utils::Qh360Util::switchAccount();
                                 else
                                   Common::gameCenter();
                               }));
    addChild(account_);
  }
  showChrome(false);

  girl_ = role()->girls()->getGirlIndex(index_);
  // Without a girl no update() gets past its first check, so the title bar with its close button
  // has to be shown here.
  if (!girl_) {
    showChrome(true);
    return;
  }
  // Observing comes before notifying, so that this first notification reaches update() and fills
  // the screen.
  girl_->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
  girl_->notifyObservers();
}

void InfoUI::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                    const platform::Value&) {
  // Without an observable: the navigator's refresh on the way back from a popup over it.
  if (!girl_ || (observable && observable != girl_)) return;
  show();
  // Taking the flag down makes the entrance play once per opening. Later updates only refresh the
  // contents, and during an entrance busy_ keeps them from showing the title and buttons early.
  if (Common::infoActioned) {
    showChrome(false);
    Common::infoActioned = false;
    playEntrance();
  } else if (!busy_) {
    showChrome(true);
  }
}

void InfoUI::show() {
  name_->setText(girl_->name());
  columns_->abilitys()->readDatas(0, platform::Value(girl_));
  GirlScreens::emptySlots(*columns_);
  const auto& bag = role()->bag();
  for (const auto& piece : girl_->equips()) {
    if (!piece) continue;
    // The slot gets the bag's entry and not the girl's own piece, because tapSlot() passes the
    // slot's content on as the bag's current one. A piece the bag doesn't have is left out.
    auto entry = bag->getPropIndex(piece->oid(), piece->type());
    std::int32_t slot = piece->etype();
    if (!entry || slot < 1 || slot > 4) continue;
    // Types count from 1 and slots from 0, so a piece of type 3 goes into slots()[2].
    columns_->slots()[static_cast<std::size_t>(slot - 1)]->setProp(entry);
  }
}

void InfoUI::showChrome(bool value) {
  for (const platform::DisplayObjectPtr& piece :
       {platform::DisplayObjectPtr(title_), platform::DisplayObjectPtr(name_),
        platform::DisplayObjectPtr(rename_), platform::DisplayObjectPtr(account_)})
    if (piece) piece->setVisible(value);
}

void InfoUI::playEntrance() {
  // Set before anything moves, so that an update() arriving during the entrance leaves the title
  // and buttons hidden.
  busy_ = true;
  columns_->setBusy(true);
  columns_->setOpen(true, true);
  pager_->setAlpha(0);
  double w = width();
  double top = 0.2 * height();
  // The pager fades in after the delay, and the four column pieces follow as one group. On a 960 x
  // 640 screen the equipment column ends at (744, 128) and its tab at (792, 128).
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{
      std::make_shared<DelayOper>(ENTRANCE_DELAY_MS),
      std::make_shared<TweenOper>(pager_, PAGER_FADE_MS, to({{"alpha", 1}})),
      std::make_shared<GroupOper>(std::vector<OperPtr>{
          comeIn(columns_->abilitys(), 0, 110), comeIn(columns_->abilityTab(), 0, 0),
          comeIn(columns_->equipColumn(), w - 216, top),
          comeIn(columns_->equipTab(), w - 168, top)})});
  // An entrance still under way is disposed before its successor takes over, as both would move
  // the same pieces.
  if (const auto& old = this->queue()) old->dispose();
  setQueue(queue);
  queue->execute();
  pump(true);
}

void InfoUI::run(int interval) {
  const auto& queue = this->queue();
  if (!queue) return;
  // The end is noticed on the call after the last step. endEntrance() drops the queue, so nothing
  // may use it afterwards.
  if (queue->step() == vorn::utils::opers::Oper::END) {
    endEntrance();
    return;
  }
  queue->run(interval);
}

void InfoUI::endEntrance() {
  if (const auto& queue = this->queue()) queue->dispose();
  setQueue(nullptr);
  pump(false);
  showChrome(true);
  busy_ = false;
  columns_->setBusy(false);
}

void InfoUI::tapSlot(const item::EquipItemPtr& slot) {
  const auto& entry = slot->prop();
  // An empty slot leads to the replace screen and leaves the current selections as they were.
  if (!entry) {
    Navigator::flow(Navigator::GAME_INFO_REPLACE);
    return;
  }
  const auto& girls = role()->girls();
  girls->setCurrent(girls->getCurrentGirl());
  // The cast gives null for an entry that is not an EquipData; the bag's current entry is set in
  // either case.
  girls->setSelectEquip(std::dynamic_pointer_cast<data::EquipData>(entry));
  role()->bag()->setCurrent(entry);
  Navigator::flow(Navigator::GAME_INFO_PROP);
}

void InfoUI::readDatas(int cmd, const platform::Value& data) {
  if (cmd != Command::CHANGE_NAME_KEY) return;
  auto reply = data.toJson();
  const auto* id = data::Reply::find(reply, "gf_id");
  const auto* name = data::Reply::find(reply, "name");
  std::int32_t gfId = id ? data::Reply::toInt(*id) : 0;
  std::string text = name ? data::Reply::toText(*name) : std::string();
  // A missing or zero gf_id means the player was renamed, otherwise the girl with that id. Her
  // notification redraws this screen only if she is the girl it observes.
  if (gfId == 0) {
    role()->setName(text);
  } else if (auto girl = role()->girls()->getGirl(gfId)) {
    girl->setName(text);
    girl->notifyObservers();
  }
  std::make_shared<action::EditNameAction>()->readDatas(cmd, data);
}

void InfoUI::dispose() {
  // The girl belongs to the role's data and can outlive this screen, so the screen has to take
  // itself off her observers.
  if (girl_) girl_->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
  girl_.reset();
  pump(false);
  // A view still waiting for the pager to reach the stage is not its child yet, so the views are
  // disposed from their own list.
  for (const auto& view : views_) view->dispose();
  // Null if init() has not run.
  if (columns_) columns_->dispose();
  Item::dispose();
}

}  // namespace cc::vyx::velisse::ui
