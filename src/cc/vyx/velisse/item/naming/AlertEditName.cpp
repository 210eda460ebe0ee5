/*
 * Builds a dialog in which one of two tabs decides whose name is changed. init makes the tabs, the
 * field, the cost and the buttons, then selects the girl tab, which puts in the first placeholder.
 * tab_ ties the parts together: selectTab marks the tabs by it, showPlaceholder picks its hint by
 * it, and confirm sends it with the held name. Positions that depend on a picture's width are set
 * in callbacks, once the picture is shown.
 */
#include "cc/vyx/velisse/item/naming/AlertEditName.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/EditNameAction.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/naming/AlertNameTip.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/MouseEvent.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TAB_Y = -60;
constexpr double TIP_X = 50;
constexpr double TIP_Y = 40;
constexpr double TIP_WIDTH = 400;
constexpr double TIP_SIZE = 24;
constexpr double NAME_Y = 220;
constexpr double COST_Y = 290;
constexpr double BUTTON_Y = AlertEditName::HEIGHT - 80;
constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

// The words the filter removes: a name that is nothing but one of them is no name.
bool isFilteredWord(const std::string& name) {
  return !name.empty() && Common::getFilter(name).empty();
}

std::shared_ptr<Image> picture(const std::string& path) {
  return std::make_shared<Image>(utils::AssetFile(Common::getPath(path)));
}

std::string uiText(const char* id) {
  return Common::getConfigValue("ui", id, "value");
}

}  // namespace

std::shared_ptr<AlertEditName> AlertEditName::show(int state,
                                                   const platform::Listener& closeHandler) {
  auto box = std::make_shared<AlertEditName>(state);
  if (closeHandler) box->addEventListener(vorn::events::CloseEvent::CLOSE, closeHandler);
  return box;
}

data::CurrencysDataPtr AlertEditName::renameCost() {
  // The dialog shows what the rename action will charge: one reader of the cost cell.
  auto price = action::EditNameAction::nameCost();
  // A missing price becomes an empty bundle, so init can ask for its gold without a null check.
  return price ? price->currencys() : std::make_shared<data::CurrencysData>();
}

ButtonPtr AlertEditName::makeTab(const char* path, int target, bool leftOfMiddle) {
  auto face = picture(path);
  auto tab = std::make_shared<Button>(face);
  tab->setY(TAB_Y);
  // The two tabs meet at the middle, each placed by its own picture's width.
  std::weak_ptr<Button> weakTab = tab;
  // The callback keeps neither object alive; if the tab or its face is gone by the time it runs,
  // nothing is placed.
  std::weak_ptr<Image> weakFace = face;
  PictureUtil::whenShown(face, [weakTab, weakFace, leftOfMiddle] {
    auto t = weakTab.lock();
    auto f = weakFace.lock();
    // A left face 120 wide goes to 250 - 120 = 130 and ends at 250, where the right tab begins.
    if (t && f) t->setX(leftOfMiddle ? WIDTH / 2.0 - f->width() : WIDTH / 2.0);
  });
  tab->addEventListener(platform::MouseEvent::CLICK,
                        guardedListener([this, target](platform::Event&) {
                          // The current tab ignores clicks.
                          if (target != tab_) selectTab(target);
                        }));
  addChild(tab);
  return tab;
}

void AlertEditName::init() {
  AlertWinItem::init();
  girlTab_ = makeTab("ui/{lang}button/girl_t.png", GIRL, true);
  playerTab_ = makeTab("ui/{lang}button/me_t.png", PLAYER, false);

  tip_ = std::make_shared<Text>();
  tip_->setType(Text::TEXT_AREA);
  tip_->setBold(true);
  tip_->setSize(TIP_SIZE);
  // Light, as every dialog's texts on the dark frame.
  tip_->setColor(TEXT_COLOR);
  tip_->setWidth(TIP_WIDTH);
  std::string tip = uiText("EDIT_NAME_TIP1");
  // The configured text spells a line break as a backslash and an n. The first such pair becomes a
  // real break; further pairs stay as written.
  if (auto at = tip.find("\\n"); at != std::string::npos) tip.replace(at, 2, "\n");
  tip_->setText(tip);
  tip_->setX(TIP_X);
  tip_->setY(TIP_Y);
  addChild(tip_);

  auto box = picture("ui/item/item_box_1.png");
  PictureUtil::whenShown(box, [weak = std::weak_ptr<Image>(box)] {
    if (auto b = weak.lock()) b->setX((WIDTH - b->width()) / 2);
  });
  box->setY(NAME_Y - 5);
  addChild(box);
  const auto& field = name_.text();
  field->setX((WIDTH - field->width()) / 2);
  field->setY(NAME_Y);
  // Added after the box, so the field is drawn over it.
  addChild(field);
  name_.onFocusOut([this] {
    // A held name stays when the focus leaves; the hint returns only when nothing is held.
    if (name_.held().empty()) showPlaceholder();
  });

  // A cost without gold, or with zero gold, makes no chip and leaves cost_ null. A cost of 50 is
  // shown as "-50".
  auto gold = renameCost()->gold();
  if (gold && gold->value() > 0) {
    cost_ = std::make_shared<IconItem>();
    cost_->setIcon("ui/icon/c_2.png");
    cost_->setValue("-" + std::to_string(gold->value()));
    // The chip knows its width once it is built, on its arrival on the stage.
    cost_->addEventListener(
        platform::Event::ADDED_TO_STAGE,
        guardedListener([this](platform::Event&) { cost_->setX((WIDTH - cost_->width()) / 2); }));
    cost_->setY(COST_Y);
    addChild(cost_);
  }

  // Side by side where the framed dialog puts its OK and close buttons.
  enter_ = std::make_shared<Button>(picture("ui/button/o.png"));
  cancel_ = std::make_shared<Button>(picture("ui/button/x.png"));
  enter_->setX(buttonX(WIDTH, 2, 0));
  cancel_->setX(buttonX(WIDTH, 2, 1));
  for (const auto& button : {enter_, cancel_}) {
    button->setY(BUTTON_Y);
    addChild(button);
  }
  enter_->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this](platform::Event&) { confirm(); }));
  cancel_->addEventListener(platform::MouseEvent::CLICK, guardedListener([this](platform::Event&) {
                              setDetail(vorn::events::CloseEvent::CANCEL);
                              remove();
                            }));
  // Runs once both tabs exist: selectTab skips null tabs, so an earlier call would leave neither
  // marked as current.
  selectTab(GIRL);
}

void AlertEditName::selectTab(int target) {
  // A target other than PLAYER counts as GIRL, so tab_ holds 0 or 1 and can be sent as it is.
  tab_ = target == PLAYER ? PLAYER : GIRL;
  for (const auto& [button, id] : {std::pair{girlTab_, GIRL}, std::pair{playerTab_, PLAYER}}) {
    // selectTab is public and can be called before init has made the tabs.
    if (!button) continue;
    bool current = id == tab_;
    // The current tab glows and takes no touches; the other loses its glow and becomes clickable
    // again.
    button->setMouseEnabled(!current);
    if (current) {
      button->setFilters(
          {std::make_shared<platform::GlowFilter>(0xFFFFFF, 0.75, 20, 20, 2, 1, true)});
    } else {
      button->setFilters({});
    }
  }
  showPlaceholder();
}

void AlertEditName::showPlaceholder() {
  // The hint is shown without being held, so confirm still finds an empty name while it stands in
  // the field.
  name_.drop(uiText(tab_ == PLAYER ? "EDIT_NAME_TIP2" : "EDIT_NAME_TIP3"), PLACEHOLDER_COLOR);
}

// An empty name pops a tip and a name the filter reduces to nothing is dropped silently; both
// leave the dialog open. Any other name is sent and the dialog closes without waiting for the
// reply.
void AlertEditName::confirm() {
  const std::string& held = name_.held();
  if (held.empty()) {
    Navigator::pop(AlertTip::show(AlertNameTip::EMPTY_NAME, "", 2), true,
                   vorn::ui::AlignMode::CENTER);
    return;
  }
  if (isFilteredWord(held)) return;
  // gfId is the tab number as text, "1" for the girl and "0" for the player. held refers into
  // name_, so it is used before remove() starts the closing.
  Command::send(Command::CHANGE_NAME_KEY, {{"gfId", std::to_string(tab_)}, {"name", held}});
  // The same detail as the cancel button sets, so a close listener cannot tell from it whether a
  // rename was sent.
  setDetail(vorn::events::CloseEvent::CANCEL);
  remove();
}

}  // namespace cc::vyx::velisse::item
