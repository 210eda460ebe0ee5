/*
 * Builds two sliding side columns with their tabs, places them for the open flags and animates
 * them on taps. A tap flips the flag first and then starts a slide towards the position that flag
 * stands for, so the flags tell the target even while the pieces still move. One sliding flag
 * covers both sides: while either moves, taps on both are ignored. Tweens and listeners hold the
 * object weakly, so the caller must keep the returned pointer for the tabs to work.
 */
#include "cc/vyx/velisse/item/kit/GirlColumns.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/tween/Tweener.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double SLIDE_SECONDS = 0.2;
constexpr double COLUMN_WIDTH = 216;
constexpr double TAB_HEIGHT = 110;

double abilityTabX(bool open) {
  return open ? 0 : -133;
}
double abilityPanelX(bool open) {
  return open ? 0 : -210;
}

}  // namespace

// The stage width is read once here; later positions on the right are all counted from it.
GirlColumns::GirlColumns(Private, bool abilityOpen, bool equipOpen)
    : abilityOpen_(abilityOpen), equipOpen_(equipOpen), width_(PictureUtil::stageWidth()) {}

GirlColumns::~GirlColumns() {
  dispose();
}

std::shared_ptr<GirlColumns> GirlColumns::create(
    const std::shared_ptr<platform::DisplayObjectContainer>& screen, bool abilityOpen,
    bool equipOpen) {
  auto columns = std::make_shared<GirlColumns>(Private{}, abilityOpen, equipOpen);
  double top = PictureUtil::stageHeight() * 0.2;
  auto& c = *columns;
  c.abilityColumn_ = std::make_shared<Item>();
  c.abilityColumn_->setSize(COLUMN_WIDTH, 617);
  c.abilityColumn_->setMouseChildren(true);
  c.abilityColumn_->setY(top);
  c.abilityTab_ = std::make_shared<PropertyButtonItem>();
  c.abilityColumn_->addChild(c.abilityTab_);
  c.abilitys_ = std::make_shared<AbilitysItem>();
  // The panel starts below the tab, and both move inside a column that itself stays put.
  c.abilitys_->setY(TAB_HEIGHT);
  c.abilityColumn_->addChild(c.abilitys_);

  c.equipColumn_ = std::make_shared<Item>();
  c.equipColumn_->setSize(COLUMN_WIDTH, 560);
  c.equipColumn_->setMouseChildren(true);
  c.equipColumn_->setY(top);
  for (std::size_t i = 0; i < c.slots_.size(); ++i) {
    c.slots_[i] = std::make_shared<EquipItem>();
    c.slots_[i]->setX(28);
    // The slots are 150 apart below the tab: y 110, 260, 410 and 560.
    c.slots_[i]->setY(TAB_HEIGHT + 150.0 * double(i));
    c.equipColumn_->addChild(c.slots_[i]);
  }
  // The equipment tab is no child of its column: a closed column lies wholly past the right edge,
  // while the tab must stay in reach.
  c.equipTab_ = std::make_shared<EquipButtonItem>();
  c.equipTab_->setY(top);
  c.place();

  // A strong pointer here would form a cycle, since the object owns the tabs that own these
  // listeners.
  std::weak_ptr<GirlColumns> weak = columns;
  c.abilityTab_->addEventListener("click", platform::makeListener([weak](platform::Event&) {
                                    if (auto self = weak.lock()) self->toggleAbility();
                                  }));
  c.equipTab_->addEventListener("click", platform::makeListener([weak](platform::Event&) {
                                  if (auto self = weak.lock()) self->toggleEquip();
                                }));
  if (screen) {
    screen->addChild(c.abilityColumn_);
    screen->addChild(c.equipColumn_);
    screen->addChild(c.equipTab_);
  }
  return columns;
}

void GirlColumns::place() {
  abilityTab_->setX(abilityTabX(abilityOpen_));
  abilitys_->setX(abilityPanelX(abilityOpen_));
  equipColumn_->setX(equipOpen_ ? width_ - COLUMN_WIDTH : width_);
  // On a stage 1000 wide the open column sits at 784 and its tab at 832; closed they sit at 1000
  // and 965, which leaves 35 of the tab showing. toggleEquip uses the same numbers, so change both
  // together.
  equipTab_->setX(equipOpen_ ? width_ - 168 : width_ - 35);
}

void GirlColumns::toggleAbility() {
  if (sliding_ || busy_) return;
  abilityOpen_ = !abilityOpen_;
  slide(abilitys_, abilityPanelX(abilityOpen_), abilityTab_, abilityTabX(abilityOpen_));
}

void GirlColumns::toggleEquip() {
  if (sliding_ || busy_) return;
  equipOpen_ = !equipOpen_;
  slide(equipColumn_, equipOpen_ ? width_ - COLUMN_WIDTH : width_, equipTab_,
        equipOpen_ ? width_ - 168 : width_ - 35);
}

void GirlColumns::slide(const platform::DisplayObjectPtr& main, double mainX,
                        const platform::DisplayObjectPtr& tab, double tabX) {
  sliding_ = true;
  platform::TweenVars tabMove;
  tabMove.properties = {{"x", tabX}};
  platform::Tweener::to(tab, SLIDE_SECONDS, std::move(tabMove));
  platform::TweenVars mainMove;
  mainMove.properties = {{"x", mainX}};
  // Only the main piece reports the end; the tab's tween has the same length and needs no
  // callback.
  std::weak_ptr<GirlColumns> weak = weak_from_this();
  auto over = [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->sliding_ = false;
    if (self->onSlideEnd) self->onSlideEnd();
  };
  mainMove.onComplete = over;
  // A slide cut short (its piece went) ends too, so taps are not ignored for good.
  mainMove.onKill = over;
  platform::Tweener::to(main, SLIDE_SECONDS, std::move(mainMove));
}

void GirlColumns::dispose() {
  // Cleared before the tweens are killed, because a kill runs the end callback and the screen must
  // not be called then.
  onSlideEnd = nullptr;
  for (const auto& piece : {std::static_pointer_cast<platform::DisplayObject>(abilityTab_),
                            std::static_pointer_cast<platform::DisplayObject>(abilitys_),
                            std::static_pointer_cast<platform::DisplayObject>(equipColumn_),
                            std::static_pointer_cast<platform::DisplayObject>(equipTab_)})
    if (piece) platform::Tweener::killTweensOf(piece);
  sliding_ = false;
}

}  // namespace cc::vyx::velisse::item
