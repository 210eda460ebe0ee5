/*
 * Arrival on the stage runs init(), while remove() or departure from the stage may run dispose(),
 * depending on two flags. Listeners added through the object are registered with the platform and
 * entered in book_, which dispose() later uses to drop them. setContent() turns a skin value into
 * a display object, makes it the content and, for a first skin that already has a parent, can put
 * this object in its place there. The named properties at the end reach the same flags and setters
 * by string. Calls qualified with a platform class deliberately skip the virtual overrides.
 */
#include "vorn/display/Sprite.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "vorn/display/IBase.h"
#include "vorn/utils/ClassFactory.h"
#include "vorn/utils/ClassRegistry.h"

namespace vorn::display {

namespace {

// The loader of a loaded movie or picture keeps its content; a skin taken from it is not
// replaced there by its wrapper.
bool isLoader(const platform::DisplayObjectContainer& container) {
  // The match is on the exact reported name, so a derived container that reports another name is
  // not recognised as a loader.
  return container.className() == "platform::Loader";
}

// hasProperty() answers from this list, while getProperty() and setProperty() compare the names
// themselves, so a new property has to be added in all three places.
const char* const kProperties[] = {"disposeWhenRemove",
                                   "disposeDelayRemove",
                                   "autoDestoryContent",
                                   "resizeContent",
                                   "acceptContentPosition",
                                   "replace",
                                   "hideContent",
                                   "skin",
                                   "content",
                                   "initialized",
                                   "disposeed"};

}  // namespace

Sprite::Sprite() {
  // The listeners are kept as members because removal needs the same handle that was registered.
  // Both go through the booking addEventListener(), so removeAllEventListener() drops them too.
  joinListener_ = platform::makeListener([this](platform::Event& e) { joinStage(e); });
  leaveListener_ = platform::makeListener([this](platform::Event& e) { leaveStage(e); });
  addEventListener(platform::Event::ADDED_TO_STAGE, joinListener_);
  // Last of all: the dispose it may run drops the other listeners, which must still see the
  // object leave whole (a popup manager closing its popup).
  addEventListener(platform::Event::REMOVED_FROM_STAGE, leaveListener_, false, INT_MIN);
}

Sprite::~Sprite() = default;

platform::DisplayObjectPtr Sprite::self() const {
  // The const method yields a pointer to const, hence the const cast. The result is null when no
  // shared pointer owns the object, so remove() and setContent() test it before passing it on.
  return std::static_pointer_cast<platform::DisplayObject>(
      std::const_pointer_cast<platform::Object>(weak_from_this().lock()));
}

platform::Listener Sprite::guardedListener(std::function<void(platform::Event&)> f) const {
  // life_ is destroyed with the object, so an expired copy tells the callback that the raw `this`
  // it captured must not be touched.
  std::weak_ptr<const bool> life = life_;
  return platform::makeListener([this, life, f = std::move(f)](platform::Event& e) {
    if (life.expired()) return;
    auto hold = self();
    f(e);
  });
}

std::function<void()> Sprite::guarded(std::function<void()> f) const {
  std::weak_ptr<const bool> life = life_;
  return [this, life, f = std::move(f)] {
    if (life.expired()) return;
    auto hold = self();
    f();
  };
}

// Life cycle -------------------------------------------------------------------------------------

void Sprite::joinStage(platform::Event& event) {
  // Events of descendants carry another target and must not start this object's life cycle.
  if (event.target() != static_cast<platform::EventDispatcher*>(this)) return;
  // The listener goes before init() runs, so a move off and on the stage inside init() cannot
  // start it a second time. initialized_ is still false while init() runs.
  removeEventListener(platform::Event::ADDED_TO_STAGE, joinListener_);
  init();
  initialized_ = true;
}

void Sprite::leaveStage(platform::Event& event) {
  if (event.target() != static_cast<platform::EventDispatcher*>(this)) return;
  // The listener stays registered on this early return, so flags changed later still count the
  // next time the object leaves the stage.
  if (!disposeWhenRemove || !disposeDelayRemove) return;
  removeEventListener(platform::Event::REMOVED_FROM_STAGE, leaveListener_);
  dispose();
}

void Sprite::remove() {
  // The parent may own the last reference; without this one the object could be destroyed inside
  // removeChild() and the flags below read from freed memory.
  auto hold = self();
  if (auto p = parent(); p && hold) p->platform::DisplayObjectContainer::removeChild(hold);
  // With disposeDelayRemove set, the dispose is left to leaveStage(), so an object that was not on
  // the stage is detached here but not disposed.
  if (disposeWhenRemove && !disposeDelayRemove) dispose();
}

void Sprite::dispose() {
  if (disposeed_) return;
  // Set before any teardown, so a dispose() reached again from a child or a handler returns at
  // once.
  disposeed_ = true;
  auto hold = self();
  // Children go first, while this object's listeners are still registered and can react to their
  // removal.
  removeChildren();
  // This includes the stage listeners from the constructor: an object disposed before it ever
  // reached the stage will not run init() later.
  removeAllEventListener();
  graphics().clear();
  setFilters({});
}

void Sprite::removeChildren(int, int) {
  // Index 0 is taken each round because the list shifts down: with A, B, C the rounds remove A,
  // then B, then C. The child is already detached when its remove() is called, so that call mainly
  // applies its dispose flags.
  while (numChildren() > 0) {
    auto child = getChildAt(0);
    removeChildAt(0);
    // A handler that puts the child straight back would make this endless.
    if (getChildAt(0) == child) break;
    if (auto* displayable = dynamic_cast<core::basic::IDisplayable*>(child.get()))
      displayable->remove();
  }
}

// Content ----------------------------------------------------------------------------------------

platform::DisplayObjectPtr Sprite::resolveSkin(const platform::Value& skin) {
  // Each step feeds the next, so their order matters: a name becomes a class, the class a factory,
  // the factory an instance, and an instance that is picture data is wrapped in a Bitmap. A null
  // value gives a null skin, which setContent() takes as clearing the content.
  platform::Value v = skin;
  if (v.isString()) v = platform::Value(utils::ClassRegistry::getDefinition(v.toString()));
  if (v.as<utils::Class>()) v = platform::Value(std::make_shared<utils::ClassFactory>(v));
  if (auto factory = v.as<utils::ClassFactory>()) v = platform::Value(factory->newInstance());
  if (auto picture = v.as<platform::BitmapData>())
    return std::make_shared<platform::Bitmap>(picture);
  if (v.isNull()) return nullptr;
  auto object = v.as<platform::DisplayObject>();
  if (!object) throw std::invalid_argument("not a display object: " + v.toString());
  return object;
}

void Sprite::setContent(const platform::Value& skinValue, bool replace) {
  // Resolving comes before any change, so a skin that throws leaves the old content in place. A
  // name or class produces a new instance each time, so setting the same name twice does replace
  // the content.
  auto skin = resolveSkin(skinValue);
  // Setting the current content again also leaves replace_ as it was.
  if (skin == content_) return;
  replace_ = replace;
  auto hold = self();
  bool hadContent = content_ != nullptr;
  if (content_ && content_->parent().get() == this) {
    auto old = content_;
    if (autoDestoryContent)
      if (auto* view = dynamic_cast<IBase*>(old.get())) view->dispose();
    // The parent is read again because the dispose above may already have detached the old
    // content; `old` keeps it alive meanwhile.
    if (auto p = old->parent()) p->platform::DisplayObjectContainer::removeChild(old);
  }
  std::shared_ptr<platform::DisplayObjectContainer> formerParent;
  int formerIndex = -1;
  if (replace && skin) {
    // The position moves from skin to wrapper so the picture stays put: a skin at (30, 40) leaves
    // the object at (30, 40) and the skin at (0, 0) inside it.
    if (acceptContentPosition && !contentInited) {
      setX(skin->getProperty("x").toNumber());
      setY(skin->getProperty("y").toNumber());
      skin->setProperty("x", 0);
      skin->setProperty("y", 0);
    }
    // Parent and index must be read before addOwnChild(), which takes the skin out of that parent.
    if (!hadContent && (formerParent = skin->parent()))
      formerIndex = formerParent->platform::DisplayObjectContainer::getChildIndex(skin);
    addOwnChild(skin);
    if (!contentInited) {
      // Visibility moves to the wrapper, and the skin is then shown, so that a hidden skin does
      // not stay invisible after the wrapper is made visible.
      setVisible(skin->visible());
      setName(skin->name());
      skin->setVisible(true);
    }
  }
  // Recorded before the object enters the former parent, since that can bring it onto the stage
  // and run init(), which may ask for the content.
  content_ = skin;
  // The wrapper takes the skin's old slot: from [a, skin, b] the skin had index 1, the list is now
  // [a, b], and inserting at 1 gives [a, wrapper, b]. The minimum keeps the index valid if the
  // list has shrunk further. Without a shared owner there is nothing to insert.
  if (formerParent && formerParent.get() != this && !isLoader(*formerParent) && hold)
    formerParent->platform::DisplayObjectContainer::addChildAt(
        hold, std::min(formerIndex, static_cast<int>(formerParent->children().size())));
  // Set even for a null skin or with replace off, so a later skin no longer hands over its
  // position, visibility or name.
  contentInited = true;
}

void Sprite::setHideContent(bool value) {
  hideContent_ = value;
  if (!content_) return;
  if (value) {
    // Only the display changes; content_ keeps the object so it can be shown again. Content that
    // sits in another parent is left there.
    if (content_->parent().get() == this) removeOwnChild(content_);
  } else {
    // The former index is not remembered, so the content does not return to its old depth among
    // the children.
    addOwnChild(content_);
  }
}

platform::DisplayObjectPtr Sprite::addOwnChild(const platform::DisplayObjectPtr& child) {
  // The qualified call reaches the platform list directly, so a subclass that redirects addChild()
  // to an inner container still gets its content here.
  return platform::DisplayObjectContainer::addChild(child);
}

platform::DisplayObjectPtr Sprite::removeOwnChild(const platform::DisplayObjectPtr& child) {
  return platform::DisplayObjectContainer::removeChild(child);
}

void Sprite::setWidth(double value) {
  if (content_ && resizeContent)
    content_->setProperty("width", value);
  else
    platform::Sprite::setWidth(value);
}

void Sprite::setHeight(double value) {
  if (content_ && resizeContent)
    content_->setProperty("height", value);
  else
    platform::Sprite::setHeight(value);
}

// Child operations -------------------------------------------------------------------------------

platform::DisplayObjectPtr Sprite::addChild(const platform::DisplayObjectPtr& child) {
  // The qualification is essential: an unqualified call would come back to this override and
  // recurse without end. The same holds for the forwards below.
  return platform::Sprite::addChild(child);
}

platform::DisplayObjectPtr Sprite::addChildAt(const platform::DisplayObjectPtr& child, int index) {
  return platform::Sprite::addChildAt(child, index);
}

platform::DisplayObjectPtr Sprite::removeChild(const platform::DisplayObjectPtr& child) {
  return platform::Sprite::removeChild(child);
}

platform::DisplayObjectPtr Sprite::removeChildAt(int index) {
  return platform::Sprite::removeChildAt(index);
}

platform::DisplayObjectPtr Sprite::getChildAt(int index) const {
  return platform::Sprite::getChildAt(index);
}

platform::DisplayObjectPtr Sprite::getChildByName(const std::string& name) const {
  return platform::Sprite::getChildByName(name);
}

int Sprite::getChildIndex(const platform::DisplayObjectPtr& child) const {
  return platform::Sprite::getChildIndex(child);
}

int Sprite::numChildren() const {
  return platform::Sprite::numChildren();
}

// Events -----------------------------------------------------------------------------------------

events::ListenerBook::Unregister Sprite::unregister() {
  // Calling the platform directly keeps removeEventListener() from unbooking entries while the
  // book is working through them. The function holds a bare `this` and is only used during the
  // call it is passed to.
  return [this](const std::string& type, const platform::Listener& listener, bool useCapture) {
    platform::Sprite::removeEventListener(type, listener, useCapture);
  };
}

void Sprite::addEventListener(const std::string& type, const platform::Listener& listener,
                              bool useCapture, int priority, bool useWeakReference) {
  platform::Sprite::addEventListener(type, listener, useCapture, priority, useWeakReference);
  book_.book(type, listener, useCapture);
}

void Sprite::removeEventListener(const std::string& type, const platform::Listener& listener,
                                 bool useCapture) {
  // When the platform has no listener of the type, the book is left untouched as well.
  if (!hasEventListener(type)) return;
  platform::Sprite::removeEventListener(type, listener, useCapture);
  book_.unbook(type, listener, useCapture);
}

void Sprite::removeWithEventListener(const std::string& type, bool useCapture) {
  book_.removeType(*this, type, useCapture, unregister());
}

void Sprite::removeAllEventListener() {
  if (book_.empty()) return;
  book_.removeAll(*this, unregister());
}

void Sprite::dispatchWithEvent(const std::string& type, bool bubbles, const platform::Value& data) {
  platform::Event event(type, bubbles, !data.isEmpty());
  dispatchEvent(event);
}

// Named properties -------------------------------------------------------------------------------

platform::Value Sprite::getProperty(const std::string& name) const {
  if (name == "disposeWhenRemove") return disposeWhenRemove;
  if (name == "disposeDelayRemove") return disposeDelayRemove;
  if (name == "autoDestoryContent") return autoDestoryContent;
  if (name == "resizeContent") return resizeContent;
  if (name == "acceptContentPosition") return acceptContentPosition;
  if (name == "replace") return replace_;
  if (name == "hideContent") return hideContent_;
  // Both names read the same object but differ on writing: "skin" goes through setContent(),
  // "content" only replaces the record.
  if (name == "skin" || name == "content") return platform::Value(content_);
  if (name == "initialized") return initialized_;
  if (name == "disposeed") return disposeed_;
  return platform::Sprite::getProperty(name);
}

bool Sprite::setProperty(const std::string& name, const platform::Value& value) {
  if (name == "disposeWhenRemove") {
    disposeWhenRemove = value.toBool();
  } else if (name == "disposeDelayRemove") {
    disposeDelayRemove = value.toBool();
  } else if (name == "autoDestoryContent") {
    autoDestoryContent = value.toBool();
  } else if (name == "resizeContent") {
    resizeContent = value.toBool();
  } else if (name == "acceptContentPosition") {
    acceptContentPosition = value.toBool();
  } else if (name == "replace") {
    replace_ = value.toBool();
  } else if (name == "hideContent") {
    setHideContent(value.toBool());
  } else if (name == "skin") {
    setSkin(value);
  } else if (name == "content") {
    // A value that is no display object gives a null pointer here and so clears the record, where
    // "skin" would throw.
    recordContent(value.as<platform::DisplayObject>());
  } else if (name == "initialized" || name == "disposeed") {
    // These two are readable but not writable; they are refused here instead of being passed to
    // the platform.
    return false;
  } else {
    return platform::Sprite::setProperty(name, value);
  }
  return true;
}

bool Sprite::hasProperty(const std::string& name) const {
  for (const char* n : kProperties)
    if (name == n) return true;
  return platform::Sprite::hasProperty(name);
}

}  // namespace vorn::display
