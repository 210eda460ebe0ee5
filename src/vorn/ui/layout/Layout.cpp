/*
 * Turns size changes of a container, its children or the stage into layout passes. setTarget()
 * drops the old listeners and registers new ones through listen(), which records them for
 * unbind(). Their events reach invalidateLayout(), which runs vaildLayout() at once or through the
 * deferred call. That pass works out the area, gives it to layoutChildren() and then calls
 * measureChildren() if that is enabled.
 */
#include "vorn/ui/layout/Layout.h"

#include "platform/display/Stage.h"
#include "vorn/display/Base.h"
#include "vorn/events/ResizeEvent.h"
#include "vorn/utils/GeomUtil.h"

namespace vorn::ui::layout {

// The listeners and the deferred call act on this object through a plain pointer: every
// registration is taken back by unbind() before the layout goes, and the call goes with it.
Layout::Layout(const std::shared_ptr<platform::DisplayObjectContainer>& target, bool isRoot)
    : childResized_(platform::makeListener([this](platform::Event&) {
        if (autoLayout) invalidateLayout();
      })),
      resized_(platform::makeListener([this](platform::Event&) { invalidateLayout(); })),
      call_(utils::FunctionCall::create([this] { vaildLayout(); })) {
  if (target) setTarget(target, isRoot);
}

Layout::~Layout() {
  unbind();
}

void Layout::listen(const std::shared_ptr<platform::EventDispatcher>& on, const char* type,
                    const platform::Listener& listener) {
  // A null dispatcher is skipped, as when a view's content is no DisplayObjectContainer and the
  // cast in setTarget() gives null.
  if (!on) return;
  on->addEventListener(type, listener);
  bindings_.push_back(Binding{on, type, listener});
}

void Layout::unbind() {
  auto bindings = std::move(bindings_);
  bindings_.clear();
  // Bindings hold their dispatchers weakly, so one that has already gone needs no removal.
  for (const auto& b : bindings)
    if (auto on = b.on.lock()) on->removeEventListener(b.type, b.listener);
  target_.reset();
}

void Layout::setTarget(const std::shared_ptr<platform::DisplayObjectContainer>& value,
                       bool isRoot) {
  unbind();
  isRoot_ = isRoot;
  if (!value) return;
  target_ = value;
  listen(value, events::ResizeEvent::CHILD_RESIZE, childResized_);
  // Children of a framework view report their size changes to the pane they live in.
  if (auto* base = dynamic_cast<display::Base*>(value.get()))
    listen(std::dynamic_pointer_cast<platform::DisplayObjectContainer>(base->content()),
           events::ResizeEvent::CHILD_RESIZE, childResized_);
  if (isRoot) {
    // The stage is looked up once, here: a root target that is not on a stage yet gets no stage
    // listener until setTarget() runs again.
    if (auto stage = value->stage()) listen(stage, platform::Event::RESIZE, resized_);
  } else {
    listen(value, events::ResizeEvent::RESIZE, resized_);
  }
}

void Layout::invalidateLayout() {
  if (delayCall)
    call_->call();
  else
    vaildLayout();
}

void Layout::vaildLayout() {
  auto t = target();
  if (!t) return;
  platform::Rectangle area;
  if (isRoot_) {
    if (auto stage = t->stage())
      area = utils::GeomUtil::localRectToContent(
          platform::Rectangle(0, 0, stage->stageWidth(), stage->stageHeight()), nullptr, t.get());
  } else if (auto own = utils::GeomUtil::getRect(t, t.get())) {
    area = *own;
  }
  layoutChildren(area.x, area.y, area.width, area.height);
  // No sizes are passed, so both arguments are NaN and the version in this class returns at once;
  // the call matters for subclasses that override it.
  if (enabledMeasureChildren) measureChildren();
}

void Layout::layoutChildren(double, double, double, double) {}

void Layout::measureChildren(double width, double height) {
  if (std::isnan(width) || std::isnan(height)) return;
  auto t = target();
  if (!t) return;
  if (auto* base = dynamic_cast<display::Base*>(t.get())) {
    // The true keeps the view from sending events; otherwise a resize event on a non-root target
    // would reach resized_ and ask for another pass.
    base->setSize(width, height, true);
    return;
  }
  t->setProperty("width", width);
  t->setProperty("height", height);
}

platform::Value Layout::getProperty(const std::string& name) const {
  if (name == "target") return platform::Value(target());
  if (name == "isRoot") return isRoot_;
  if (name == "autoLayout") return autoLayout;
  if (name == "enabledMeasureChildren") return enabledMeasureChildren;
  if (name == "delayCall") return delayCall;
  return Object::getProperty(name);
}

// target and isRoot can be read by name but not set here: they go on to Object, since changing
// either needs the listeners rebound through setTarget().
bool Layout::setProperty(const std::string& name, const platform::Value& value) {
  if (name == "autoLayout")
    autoLayout = value.toBool();
  else if (name == "enabledMeasureChildren")
    enabledMeasureChildren = value.toBool();
  else if (name == "delayCall")
    delayCall = value.toBool();
  else
    return Object::setProperty(name, value);
  return true;
}

bool Layout::hasProperty(const std::string& name) const {
  return name == "target" || name == "isRoot" || name == "autoLayout" ||
         name == "enabledMeasureChildren" || name == "delayCall" || Object::hasProperty(name);
}

}  // namespace vorn::ui::layout
