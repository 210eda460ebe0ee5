#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "platform/display/Sprite.h"
#include "vorn/display/IDisplayObjectContainer.h"
#include "vorn/events/ListenerBook.h"

namespace vorn::display {

// The platform container with the framework's life cycle: init() once on the first arrival on
// the stage, remove() that detaches and (by the flags) disposes, a depth-first dispose() that
// drops every listener registered through the object, and a content slot that wraps another
// display object (a skin).
//
// Platform dispatch stays the platform's; what is registered through this object is also kept in
// its listener book, so that it can be dropped by type or all at once.
//
class Sprite : public platform::Sprite, public virtual IDisplayObjectContainer {
 public:
  Sprite();
  ~Sprite() override;

  std::string className() const override { return "vorn.display::Sprite"; }

  // Life cycle.
  bool initialized() const { return initialized_; }
  bool disposeed() const { return disposeed_; }
  // Detaches the object from its parent; then disposes it when disposeWhenRemove is set and
  // disposeDelayRemove is not.
  void remove() override;
  // Once: ends every child (by its own flags), drops every booked listener, clears the drawing
  // and the filters. Does not detach the object.
  void dispose() override;

  // remove() also ends the object.
  bool disposeWhenRemove = true;
  // The dispose of disposeWhenRemove waits until the object leaves the stage.
  bool disposeDelayRemove = false;
  // A framework view that is replaced as content is disposed.
  bool autoDestoryContent = true;
  // Setting width or height resizes the content instead of the object.
  bool resizeContent = true;
  // The first content hands its position over to the object.
  bool acceptContentPosition = true;

  // Content. A skin may be a display object, picture data, a ClassFactory, a Class or a class
  // name; a name that names no class throws LookupError and changes nothing.
  virtual void setContent(const platform::Value& skin, bool replace = true);
  platform::DisplayObjectPtr skin() const { return content_; }
  void setSkin(const platform::Value& value) { setContent(value, replace_); }
  platform::DisplayObjectPtr content() const { return content_; }
  // Records the object as the content without touching the display.
  void recordContent(platform::DisplayObjectPtr content) { content_ = std::move(content); }
  bool replace() const { return replace_; }
  void setReplace(bool value) { replace_ = value; }
  bool hideContent() const { return hideContent_; }
  void setHideContent(bool value);

  // With a content and resizeContent, the content's width; otherwise the object's own (scaling
  // it).
  void setWidth(double value) override;
  void setHeight(double value) override;

  // Child operations (a subclass may redirect them).
  platform::DisplayObjectPtr addChild(const platform::DisplayObjectPtr& child) override;
  platform::DisplayObjectPtr addChildAt(const platform::DisplayObjectPtr& child,
                                        int index) override;
  platform::DisplayObjectPtr removeChild(const platform::DisplayObjectPtr& child) override;
  platform::DisplayObjectPtr removeChildAt(int index) override;
  // Whatever the range, takes out the first child again and again until none is left; each
  // framework child then gets remove(), so it ends by its own flags.
  void removeChildren(int beginIndex = 0, int endIndex = INT_MAX) override;
  platform::DisplayObjectPtr getChildAt(int index) const override;
  platform::DisplayObjectPtr getChildByName(const std::string& name) const override;
  int getChildIndex(const platform::DisplayObjectPtr& child) const override;
  int numChildren() const override;

  // Events: platform registration plus the listener book.
  void addEventListener(const std::string& type, const platform::Listener& listener,
                        bool useCapture = false, int priority = 0,
                        bool useWeakReference = false) override;
  void removeEventListener(const std::string& type, const platform::Listener& listener,
                           bool useCapture = false) override;
  using platform::Sprite::dispatchEvent;
  bool dispatchEvent(platform::Event& event) override {
    return platform::Sprite::dispatchEvent(event);
  }
  using platform::Sprite::hasEventListener;
  bool hasEventListener(const std::string& type) const override {
    return platform::Sprite::hasEventListener(type);
  }
  bool willTrigger(const std::string& type) const override {
    return platform::Sprite::willTrigger(type);
  }
  void removeWithEventListener(const std::string& type, bool useCapture = false) override;
  void removeAllEventListener() override;
  // Dispatches a plain event of the type (the empty type too); a non-empty data only makes it
  // cancelable.
  void dispatchWithEvent(const std::string& type, bool bubbles = false,
                         const platform::Value& data = {}) override;
  const events::ListenerBook& listenerBook() const { return book_; }

  platform::DisplayObject& displayObject() override { return *this; }
  const platform::DisplayObject& displayObject() const override { return *this; }

  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  // Runs once, when the object first reaches the stage; subclasses build their children here.
  virtual void init() {}

  // A skin as a display object: a name to its class, a class to a factory, a factory to a new
  // instance, picture data to a picture. Throws LookupError for an unknown name and
  // std::invalid_argument for something that is no display object.
  static platform::DisplayObjectPtr resolveSkin(const platform::Value& skin);

  // The object's own direct children, past any redirection.
  platform::DisplayObjectPtr addOwnChild(const platform::DisplayObjectPtr& child);
  platform::DisplayObjectPtr removeOwnChild(const platform::DisplayObjectPtr& child);

  // This object as a shared pointer; null while it is being constructed.
  platform::DisplayObjectPtr self() const;
  // Callbacks for objects that may outlive this one: they do nothing once it is gone, and hold
  // it while they run.
  platform::Listener guardedListener(std::function<void(platform::Event&)> f) const;
  std::function<void()> guarded(std::function<void()> f) const;

  bool contentInited = false;

 private:
  void joinStage(platform::Event& event);
  void leaveStage(platform::Event& event);
  events::ListenerBook::Unregister unregister();

  events::ListenerBook book_;
  platform::Listener joinListener_;
  platform::Listener leaveListener_;
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
  platform::DisplayObjectPtr content_;
  bool replace_ = true;
  bool hideContent_ = false;
  bool initialized_ = false;
  bool disposeed_ = false;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace vorn::display
