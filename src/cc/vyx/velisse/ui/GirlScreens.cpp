#include "cc/vyx/velisse/ui/GirlScreens.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "vorn/display/Sprite.h"

namespace cc::vyx::velisse::ui {

item::SlideItemPtr GirlScreens::base(item::Item& screen) {
  screen.setMouseEnabled(true);
  screen.setMouseChildren(true);
  screen.addChild(background(screen.width(), screen.height()));
  auto made = pager(screen.width(), screen.height());
  screen.addChild(made);
  return made;
}

item::ImagePtr GirlScreens::background(double w, double h) {
  // The listener comes before the source: a picture the cache has decoded already (another girl
  // screen showed it) goes on show inside the setter.
  auto picture = std::make_shared<item::Image>();
  std::weak_ptr<item::Image> weak = picture;
  picture->addEventListener("complete", platform::makeListener([weak, w, h](platform::Event&) {
                              auto p = weak.lock();
                              if (!p) return;
                              p->setX(static_cast<int>((w - p->width()) / 2));
                              p->setY(static_cast<int>((h - p->height()) / 2));
                            }));
  picture->setSource(item::PictureUtil::asset(BACKGROUND, true));
  return picture;
}

item::SlideItemPtr GirlScreens::pager(double w, double h) {
  platform::Rectangle page{0, 0, w, h};
  return std::make_shared<item::SlideItem>(item::SlideItem::HORIZONTAL, page, page);
}

namespace {

// Whether the target has done what it does on its arrival on the stage. A framework view on the
// stage may still wait for its turn to hear of it, while its container is being told.
bool arrived(const platform::DisplayObjectPtr& target) {
  if (auto* view = dynamic_cast<vorn::display::Sprite*>(target.get())) return view->initialized();
  return target->stage() != nullptr;
}

// Runs `f` now when `target` has arrived on the stage, else once when it first gets there (after
// what the target itself does on arrival).
void onStage(const platform::DisplayObjectPtr& target, std::function<void()> f) {
  if (arrived(target)) {
    f();
    return;
  }
  // Only the target holds the listener, which knows itself weakly to take itself off.
  auto self = std::make_shared<std::weak_ptr<platform::ListenerFunction>>();
  std::weak_ptr<platform::DisplayObject> weak = target;
  auto once = platform::makeListener([weak, self, f](platform::Event&) {
    auto t = weak.lock();
    auto listener = self->lock();
    if (!t || !listener) return;
    t->removeEventListener(platform::Event::ADDED_TO_STAGE, listener);
    f();
  });
  *self = once;
  target->addEventListener(platform::Event::ADDED_TO_STAGE, once);
}

}  // namespace

void GirlScreens::addPage(const item::SlideItemPtr& pager, const platform::DisplayObjectPtr& page) {
  std::weak_ptr<item::SlideItem> weak = pager;
  onStage(pager, [weak, page] {
    if (auto p = weak.lock()) p->addChild(page);
  });
}

item::TitleItemPtr GirlScreens::titleBar(double w) {
  auto bar = std::make_shared<item::TitleItem>(std::nullopt,
                                               item::TitleItem::TITLE | item::TitleItem::CLOSE);
  bar->setX(static_cast<int>((w - bar->width()) / 2));
  bar->setY(TITLE_Y);
  return bar;
}

item::TextPtr GirlScreens::nameText(double x) {
  auto text = std::make_shared<item::Text>();
  text->setType(item::Text::TEXT_LABEL);
  text->setSize(30);
  text->setColor(0xFFFFFF);
  text->setText(" ");
  text->setX(x);
  text->setY(TITLE_Y + item::PictureUtil::halfDown(TITLE_HEIGHT - text->height()));
  return text;
}

void GirlScreens::emptySlots(const item::GirlColumns& columns) {
  for (const auto& slot : columns.slots()) slot->setProp(nullptr);
}

void GirlScreens::wear(const item::GirlColumns& columns, const data::GirlData& girl) {
  emptySlots(columns);
  for (const auto& piece : girl.equips()) {
    if (!piece || piece->etype() < 1 || piece->etype() > 4) continue;
    columns.slots()[static_cast<std::size_t>(piece->etype() - 1)]->setProp(piece);
  }
}

void GirlScreens::deafSlots(const item::GirlColumns& columns) {
  for (const auto& slot : columns.slots()) {
    std::weak_ptr<item::EquipItem> weak = slot;
    onStage(slot, [weak] {
      if (auto s = weak.lock()) {
        s->setMouseEnabled(false);
        s->setMouseChildren(false);
      }
    });
  }
}

}  // namespace cc::vyx::velisse::ui
