#pragma once

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/InteractiveObject.h"

namespace platform {

// A display object with children, drawn in order (the last on top). Child operations are
// virtual so a subclass can redirect them (a view that keeps its children in a pane). Misuse
// (an index out of range, an object that is not a child, adding an ancestor) changes nothing and
// returns nothing.
//
// Events: adding dispatches "added" (bubbling) on the child, then "addedToStage" on the child
// and each of its descendants, parents before children, when the container is on the stage. The
// whole subtree is on the stage (stage() set) before the first of them hears so; a child added
// meanwhile to any part of it hears at once, and one removed before its turn hears of neither.
// Removing dispatches "removed" (bubbling) and then "removedFromStage" over the subtree in the
// same order while it is still attached; then the child is detached.
class DisplayObjectContainer : public InteractiveObject {
 public:
  ~DisplayObjectContainer() override;
  std::string className() const override { return "platform::DisplayObjectContainer"; }

  virtual DisplayObjectPtr addChild(const DisplayObjectPtr& child);
  virtual DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
  virtual DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
  virtual DisplayObjectPtr removeChildAt(int index);
  // Removes the children from beginIndex to endIndex, both included (cut to the children).
  virtual void removeChildren(int beginIndex = 0, int endIndex = INT_MAX);
  virtual DisplayObjectPtr getChildAt(int index) const;
  virtual DisplayObjectPtr getChildByName(const std::string& name) const;
  // -1 when `child` is not a child.
  virtual int getChildIndex(const DisplayObjectPtr& child) const;
  virtual void setChildIndex(const DisplayObjectPtr& child, int index);
  virtual void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
  virtual void swapChildrenAt(int a, int b);
  virtual int numChildren() const { return static_cast<int>(children_.size()); }
  // True for the object itself and every descendant.
  bool contains(const DisplayObject* object) const;
  bool contains(const DisplayObjectPtr& object) const { return contains(object.get()); }

  // False: pointer events on any descendant go to this object instead.
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }
  // Every descendant whose own content lies under a global point, bottom first.
  std::vector<DisplayObjectPtr> getObjectsUnderPoint(const Point& global) const;

  // Where the container is hit instead of its own content (a Sprite's hitArea).
  virtual std::shared_ptr<DisplayObject> hitAreaObject() const { return nullptr; }

  // The direct children, bottom first.
  const std::vector<DisplayObjectPtr>& children() const { return children_; }

  DisplayObjectContainer* asContainer() override { return this; }
  const DisplayObjectContainer* asContainer() const override { return this; }

  Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  DisplayObjectContainer() = default;
  // Announces a subtree joining or leaving the stage (see above).
  static void announceJoin(DisplayObject& object, const std::shared_ptr<Stage>& stage);
  static void announceLeave(DisplayObject& object);

 private:
  // Puts the subtree on the stage, marked as not told yet, parents before children.
  static void markJoining(DisplayObject& object, const std::shared_ptr<Stage>& stage,
                          std::vector<std::pair<DisplayObject*, std::shared_ptr<Object>>>& joining);
  void collectUnder(const Point& global, std::vector<DisplayObjectPtr>& out) const;

  std::vector<DisplayObjectPtr> children_;
  bool mouseChildren_ = true;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace platform
