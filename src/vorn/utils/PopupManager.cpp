/*
 * Shows popups on a layer and undoes the effects of showing them when they leave the stage.
 * showPopup() places and adds the popup, then registers one-shot listeners. A modal popup also
 * joins a stack and turns the application layer's input off. Removal only detaches the popup: the
 * listeners then clear its owner, take it off the stack and restore input once the stack is empty.
 * Covers and owner locks use the same one-shot listener but do not touch the manager's state.
 */
#include "vorn/utils/PopupManager.h"

#include "platform/display/Stage.h"
#include "vorn/display/Base.h"
#include "vorn/system/System.h"
#include "vorn/utils/GeomUtil.h"
#include "vorn/utils/opers/PopupOper.h"
#include "vorn/utils/opers/Queue.h"

namespace vorn::utils {

namespace {

using platform::DisplayObject;
using platform::DisplayObjectPtr;

// A handler that unregisters itself from `target` the first time the target leaves the stage.
// Only the target's registration holds it.
void onLeaveStageOnce(const DisplayObjectPtr& target, std::function<void(DisplayObject&)> f) {
  // The listener needs its own handle to unregister itself, but that handle exists only after
  // makeListener() returns, so it goes into this shared cell afterwards. The cell is weak because
  // a strong handle would make the listener own itself and never be freed.
  auto self = std::make_shared<std::weak_ptr<platform::ListenerFunction>>();
  std::weak_ptr<DisplayObject> weak = target;
  auto listener = platform::makeListener([weak, self, f = std::move(f)](platform::Event& e) {
    auto object = weak.lock();
    platform::Listener keep = self->lock();  // alive until this call returns
    // An event whose target is another object is ignored, and the listener stays registered for
    // the real departure.
    if (!object || !keep || e.target() != static_cast<platform::EventDispatcher*>(object.get()))
      return;
    // Unregistering comes before f, so a further departure that f sets off does not run f a second
    // time.
    object->removeEventListener(platform::Event::REMOVED_FROM_STAGE, keep);
    f(*object);
  });
  *self = listener;
  target->addEventListener(platform::Event::REMOVED_FROM_STAGE, listener);
}

void setInput(DisplayObject& object, bool on) {
  if (auto* io = object.asInteractive()) io->setMouseEnabled(on);
  if (auto* c = object.asContainer()) c->setMouseChildren(on);
}

std::shared_ptr<platform::Stage> stageOf(const DisplayObjectPtr& preferred) {
  if (preferred) {
    if (auto s = preferred->stage()) return s;
  }
  auto root = system::System::app();
  return root ? root->stage() : nullptr;
}

}  // namespace

PopupManager::PopupManager() : Singleton(typeid(PopupManager), "vorn.utils::PopupManager") {}

void PopupManager::initialize(const std::shared_ptr<platform::DisplayObjectContainer>& application,
                              const std::shared_ptr<platform::DisplayObjectContainer>& popupLayer) {
  getInstance()->registerLayers(application, popupLayer);
}

void PopupManager::registerLayers(
    const std::shared_ptr<platform::DisplayObjectContainer>& application,
    const std::shared_ptr<platform::DisplayObjectContainer>& popupLayer) {
  application_ = application;
  popupLayer_ = popupLayer;
}

// A popup destroyed while still on the stack appears as null, so the result has as many elements
// as popupUpCount() reports.
std::vector<DisplayObjectPtr> PopupManager::popups() const {
  std::vector<DisplayObjectPtr> out;
  for (const auto& p : popups_) out.push_back(p.lock());
  return out;
}

void PopupManager::setApplicationEnabled(bool value) {
  if (value == applicationEnabled_) return;
  // Recorded before the layer is looked up, so applicationEnabled() gives the same answer with or
  // without a layer.
  applicationEnabled_ = value;
  auto layer = application();
  if (!layer) return;
  setInput(*layer, value);
  layer->setFilters(value ? std::vector<platform::BitmapFilterPtr>{} : applicationDisabledFilters);
}

// Showing ------------------------------------------------------------------------------------

DisplayObjectPtr PopupManager::showPopup(const DisplayObjectPtr& obj, const DisplayObjectPtr& owner,
                                         bool modal, const std::string& centerMode,
                                         std::optional<platform::Point> offest) {
  if (!obj) return obj;
  if (setPositionAfterAdd) addOnTop(obj);
  place(obj, centerMode);
  // The offset is added to whatever position place() left. A popup placed at (300, 200) with
  // offset (10, -5) ends at (310, 195). If place() moved nothing, the offset shifts the popup from
  // where it already was.
  if (offest) {
    GeomUtil::Subject at(obj);
    at.setX(at.x() + offest->x);
    at.setY(at.y() + offest->y);
  }
  if (!setPositionAfterAdd) addOnTop(obj);
  auto* base = dynamic_cast<display::Base*>(obj.get());
  if (owner && base) base->setOwner(owner);
  // This listener clears the owner and is registered for every popup. A modal popup gets a second
  // one below, which maintains the stack.
  listenForClose(obj, false);
  if (modal) {
    popups_.push_back(obj);
    setApplicationEnabled(false);
    listenForClose(obj, true);
    if (autoDisibledBackgroundPopup) applyTopmostRule();
  }
  return obj;
}

DisplayObjectPtr PopupManager::queuePopup(const DisplayObjectPtr& obj,
                                          const DisplayObjectPtr& owner, bool modal,
                                          const std::string& centerMode,
                                          std::optional<platform::Point> offest,
                                          const std::shared_ptr<opers::Queue>& queue) {
  if (!obj) return obj;
  auto step = std::make_shared<opers::PopupOper>(obj, owner, modal, centerMode, offest);
  step->commit(queue ? queue : this->queue ? this->queue : opers::Queue::defaultQueue());
  return obj;
}

void PopupManager::addOnTop(const DisplayObjectPtr& obj) {
  if (auto layer = popupLayer()) layer->addChild(obj);
}

void PopupManager::place(const DisplayObjectPtr& obj, const std::string& centerMode) {
  using ui::AlignMode;
  auto root = std::dynamic_pointer_cast<DisplayObject>(system::System::app());
  if (centerMode == AlignMode::RECT) {
    if (auto stage = stageOf(popupLayer())) GeomUtil::centerIn(obj, stage);
    return;
  }
  if (centerMode == AlignMode::POINT) {
    auto stage = stageOf(popupLayer());
    if (!stage) return;
    // The popup's x and y go to the middle of the stage, expressed in the layer's coordinates, and
    // its size plays no part here. On an 800 by 600 stage the middle is (400, 300); for an
    // unscaled layer at (100, 50) that becomes (300, 250).
    platform::Point middle{stage->stageWidth() / 2.0, stage->stageHeight() / 2.0};
    auto layer = popupLayer();
    platform::Point local = layer ? layer->globalToLocal(middle) : middle;
    GeomUtil::Subject at(obj);
    at.setX(local.x);
    at.setY(local.y);
    return;
  }
  // The remaining keywords align against the application root. Without a root, or with an unknown
  // keyword, the popup keeps its position.
  if (!root) return;
  if (centerMode == AlignMode::CENTER)
    GeomUtil::centerIn(obj, root);
  else if (centerMode == AlignMode::TOP)
    GeomUtil::topIn(obj, root);
  else if (centerMode == AlignMode::BOTTOM)
    GeomUtil::buttonIn(obj, root);
  else if (centerMode == AlignMode::LEFT)
    GeomUtil::leftIn(obj, root);
  else if (centerMode == AlignMode::RIGHT)
    GeomUtil::rightIn(obj, root);
  else if (centerMode == AlignMode::TOP_LEFT)
    GeomUtil::topLeftIn(obj, root);
  else if (centerMode == AlignMode::TOP_RIGHT)
    GeomUtil::topRightIn(obj, root);
  else if (centerMode == AlignMode::BOTTOM_LEFT)
    GeomUtil::buttonLeftIn(obj, root);
  else if (centerMode == AlignMode::BOTTOM_RIGHT)
    GeomUtil::buttonRightIn(obj, root);
}

// Closing ------------------------------------------------------------------------------------

void PopupManager::listenForClose(const DisplayObjectPtr& obj, bool modal) {
  // Weak, so a popup that stays open does not keep the manager alive through its listener.
  std::weak_ptr<PopupManager> weak = std::static_pointer_cast<PopupManager>(shared_from_this());
  if (!modal) {
    onLeaveStageOnce(obj, [](DisplayObject& popup) {
      if (auto* base = dynamic_cast<display::Base*>(&popup)) base->setOwner(nullptr);
    });
    return;
  }
  onLeaveStageOnce(obj, [weak](DisplayObject& popup) {
    if (auto self = weak.lock()) self->closed(&popup);
  });
}

void PopupManager::closed(DisplayObject* obj) {
  for (auto it = popups_.begin(); it != popups_.end(); ++it) {
    // An expired entry locks to null and never equals obj. At most one entry is erased per call.
    if (it->lock().get() != obj) continue;
    popups_.erase(it);
    break;
  }
  // Closing one of two modal popups leaves the application disabled; closing the second enables
  // it.
  if (popups_.empty()) setApplicationEnabled(true);
  // Runs after the erase, so the popup that is now last gets its input back.
  if (autoDisibledBackgroundPopup) applyTopmostRule();
}

void PopupManager::applyTopmostRule() {
  for (std::size_t i = 0; i < popups_.size(); ++i) {
    auto popup = popups_[i].lock();
    if (!popup || !popup->asContainer()) continue;
    // With three popups, indexes 0 and 1 are switched off and index 2 on. Popups that are not
    // containers are skipped above but still count as positions, so one at the end leaves the
    // containers below it off.
    setInput(*popup, i + 1 == popups_.size());
  }
}

void PopupManager::removePopup(const DisplayObjectPtr& obj) {
  auto layer = popupLayer();
  // The parent check makes a second call for a popup that is already detached do nothing.
  if (!obj || !layer || obj->parent() != layer) return;
  if (auto base = std::dynamic_pointer_cast<display::Base>(obj))
    base->remove();
  else
    layer->removeChild(obj);
}

void PopupManager::removeAllPopup() {
  auto layer = popupLayer();
  if (!layer) return;
  while (layer->numChildren() > 0) {
    auto first = layer->getChildAt(0);
    removePopup(first);
    // Whatever stayed (a popup that put itself back) is detached, so this always ends.
    if (layer->numChildren() > 0 && layer->getChildAt(0) == first) layer->removeChild(first);
  }
}

// Covers and locks ----------------------------------------------------------------------------

std::shared_ptr<platform::Sprite> PopupManager::createTempCover(const DisplayObjectPtr& v,
                                                                std::uint32_t color, double alpha,
                                                                bool mouseEnabled) {
  auto parent = v ? v->parent() : nullptr;
  if (!parent) return nullptr;
  auto cover = std::make_shared<platform::Sprite>();
  // Without a stage the cover is still inserted, but nothing is drawn on it.
  if (auto stage = stageOf(v)) {
    // The stage rectangle is converted to the parent's coordinates because the cover is drawn
    // inside the parent, which may be moved or scaled.
    platform::Rectangle area = GeomUtil::localRectToContent(
        platform::Rectangle(0, 0, stage->stageWidth(), stage->stageHeight()), nullptr,
        parent.get());
    cover->graphics().beginFill(color, alpha);
    cover->graphics().drawRect(area.x, area.y, area.width, area.height);
    cover->graphics().endFill();
  }
  cover->setMouseEnabled(mouseEnabled);
  // Taking v's index pushes v up by one: with v at 2, the cover gets 2 and v moves to 3.
  parent->addChildAt(cover, parent->getChildIndex(v));
  std::weak_ptr<platform::DisplayObjectContainer> weakParent = parent;
  std::weak_ptr<platform::Sprite> weakCover = cover;
  onLeaveStageOnce(v, [weakParent, weakCover](DisplayObject&) {
    auto p = weakParent.lock();
    auto c = weakCover.lock();
    // A cover that has since been moved to another parent is left there.
    if (p && c && c->parent() == p) p->removeChild(c);
  });
  return cover;
}

void PopupManager::lockOwner(const DisplayObjectPtr& v,
                             const std::shared_ptr<platform::DisplayObjectContainer>& owner,
                             bool asBitmap) {
  if (!v || !owner) return;
  setInput(*owner, false);
  auto* base = dynamic_cast<display::Base*>(owner.get());
  if (asBitmap && base) base->setAsBitmap(true);
  std::weak_ptr<platform::DisplayObjectContainer> weakOwner = owner;
  // Unlocking switches both input flags on whatever they were before, as no earlier state is kept.
  // The snapshot is switched off only if this call asked for it.
  onLeaveStageOnce(v, [weakOwner, asBitmap](DisplayObject&) {
    auto o = weakOwner.lock();
    if (!o) return;
    setInput(*o, true);
    auto* b = dynamic_cast<display::Base*>(o.get());
    if (asBitmap && b) b->setAsBitmap(false);
  });
}

}  // namespace vorn::utils
