/*
 * Redirects child operations to the content pane, so callers see the pane's children as the view's
 * own. Single additions and removals end in addChildAt() and removeChild(), which keep the stage
 * listeners in step with the pane and invalidate the layout. Layout requests go on to the attached
 * layout and do nothing without one. When the content is not a container there is no pane, and
 * lookups answer null, -1 or 0.
 */
#include "vorn/ui/containers/View.h"

#include "platform/display/Sprite.h"
#include "vorn/ui/layout/Layout.h"

namespace vorn::ui::containers {

namespace {

platform::Value paneOr(const platform::Value& skin) {
  return skin.isNull() ? platform::Value(std::make_shared<platform::Sprite>()) : skin;
}

}  // namespace

View::View(const platform::Value& skin, bool replace) : NoScale(paneOr(skin), replace) {
  // One listener serves all children, so stopListening() can remove exactly what listenTo() added.
  // The disposed check ignores children that leave the stage after the view has ended.
  childStage_ = guardedListener([this](platform::Event&) {
    if (!disposeed()) invalidateLayout();
  });
}

View::~View() = default;

std::shared_ptr<platform::DisplayObjectContainer> View::contentPane() const {
  return std::dynamic_pointer_cast<platform::DisplayObjectContainer>(content());
}

void View::listenTo(const platform::DisplayObjectPtr& child) {
  child->addEventListener(platform::Event::ADDED_TO_STAGE, childStage_);
  child->addEventListener(platform::Event::REMOVED_FROM_STAGE, childStage_);
}

void View::stopListening(const platform::DisplayObjectPtr& child) {
  child->removeEventListener(platform::Event::ADDED_TO_STAGE, childStage_);
  child->removeEventListener(platform::Event::REMOVED_FROM_STAGE, childStage_);
}

platform::DisplayObjectPtr View::addChild(const platform::DisplayObjectPtr& child) {
  auto pane = contentPane();
  return pane ? addChildAt(child, pane->numChildren()) : nullptr;
}

platform::DisplayObjectPtr View::addChildAt(const platform::DisplayObjectPtr& child, int index) {
  auto pane = contentPane();
  if (!pane || !child) return nullptr;
  // Listening starts before the insertion so that an ADDED_TO_STAGE sent while the child is being
  // inserted already reaches the view.
  listenTo(child);
  auto added = pane->addChildAt(child, index);
  // A refused move leaves a child that is still in the pane: it keeps being listened on.
  if (!added && pane->getChildIndex(child) < 0) stopListening(child);
  invalidateLayout();
  return added;
}

platform::DisplayObjectPtr View::removeChild(const platform::DisplayObjectPtr& child) {
  auto pane = contentPane();
  if (!pane || pane->getChildIndex(child) < 0) return nullptr;
  // The listener comes off only after the removal, so a REMOVED_FROM_STAGE sent during it is still
  // heard.
  auto removed = pane->removeChild(child);
  stopListening(child);
  invalidateLayout();
  return removed;
}

platform::DisplayObjectPtr View::removeChildAt(int index) {
  auto pane = contentPane();
  auto child = pane ? pane->getChildAt(index) : nullptr;
  // Goes through removeChild() so that the listeners are dropped and the layout invalidated there
  // too.
  return child ? removeChild(child) : nullptr;
}

void View::removeChildren(int beginIndex, int endIndex) {
  Sprite::removeChildren(beginIndex, endIndex);
  invalidateLayout();
}

platform::DisplayObjectPtr View::getChildAt(int index) const {
  auto pane = contentPane();
  return pane ? pane->getChildAt(index) : nullptr;
}

platform::DisplayObjectPtr View::getChildByName(const std::string& name) const {
  auto pane = contentPane();
  return pane ? pane->getChildByName(name) : nullptr;
}

int View::getChildIndex(const platform::DisplayObjectPtr& child) const {
  auto pane = contentPane();
  return pane ? pane->getChildIndex(child) : -1;
}

int View::numChildren() const {
  auto pane = contentPane();
  return pane ? pane->numChildren() : 0;
}

// The background is an ordinary child of the pane and counts in indexes and numChildren(): with
// one set, the first child added by addChild() sits at index 1. A child inserted at index 0 later
// lies beneath it.
void View::setBackgroundSkin(const platform::Value& skin) {
  auto resolved = resolveSkin(skin);
  if (background_) removeChild(background_);
  background_ = resolved;
  if (background_) addChildAt(background_, 0);
}

void View::setLayout(const std::shared_ptr<layout::Layout>& layout, bool isRoot) {
  layout_ = layout;
  if (layout_)
    layout_->setTarget(std::static_pointer_cast<platform::DisplayObjectContainer>(self()), isRoot);
}

void View::invalidateLayout() {
  if (layout_) layout_->invalidateLayout();
}

void View::vaildLayout() {
  if (layout_) layout_->vaildLayout();
}

void View::dispose() {
  if (disposeed()) return;
  // Keeps the view alive to the end of this method, even if ending the children releases the last
  // outside reference.
  auto hold = self();
  NoScale::dispose();
  background_.reset();
}

platform::Value View::getProperty(const std::string& name) const {
  if (name == "contentPane") return platform::Value(contentPane());
  if (name == "layout") return platform::Value(layout_);
  return NoScale::getProperty(name);
}

bool View::setProperty(const std::string& name, const platform::Value& value) {
  // The pane can be read by name but not replaced, although hasProperty() reports it.
  if (name == "contentPane") return false;
  if (name == "layout") {
    // A layout set by name is never marked as root, since isRoot keeps its default of false; call
    // setLayout() directly for that.
    setLayout(value.as<layout::Layout>());
    return true;
  }
  return NoScale::setProperty(name, value);
}

bool View::hasProperty(const std::string& name) const {
  return name == "contentPane" || name == "layout" || NoScale::hasProperty(name);
}

}  // namespace vorn::ui::containers
