/*
 * Keeps an ordered child list together with the parent and stage links that mirror it, and tells
 * the objects concerned through events. Insertions funnel into addChildAt() and removals into
 * removeChildAt(). Joining the stage takes two passes, marking the whole subtree and then telling
 * it, while leaving is told node by node. Event handlers run in the middle of these operations and
 * may change the tree, so parent links and list positions are looked at again after a dispatch.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/display/Stage.h"

namespace platform {

namespace {
int countOf(const std::vector<DisplayObjectPtr>& children) {
  return static_cast<int>(children.size());
}

// Climbs the parent links instead of trusting stage_, which may not be set yet on the object.
// `hold` owns the current parent while only its raw pointer is in use.
bool reachesStage(const DisplayObject& object, const Stage* stage) {
  const DisplayObject* node = &object;
  std::shared_ptr<DisplayObjectContainer> hold;
  while (node) {
    if (node == stage) return true;
    hold = node->parent();
    node = hold.get();
  }
  return false;
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children can outlive the container through other shared pointers, so their raw back link must
  // not keep pointing here. A child that already names another parent is left alone.
  for (const auto& child : children_)
    if (child->parent_ == this) child->parent_ = nullptr;
}

// The base operations act on the own children list and call only each other, never a subclass's
// redirected overrides, so a redirecting subclass can still reach its own direct children.
DisplayObjectPtr DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
  return DisplayObjectContainer::addChildAt(child, countOf(children_));
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
  if (!child || child.get() == this) return nullptr;
  // Adding an ancestor would close a loop in the parent links, and walks such as contains() would
  // never end.
  if (auto* c = child->asContainer(); c && c->contains(this)) return nullptr;
  // An index equal to the count is valid and appends.
  if (index < 0 || index > countOf(children_)) return nullptr;
  DisplayObjectPtr keep = child;
  if (DisplayObjectContainer* old = child->parent_) {
    if (old == this) {
      // A child that is already here is only moved, without events. The append position has to
      // become the last slot: with 3 children, index 3 turns into 2.
      DisplayObjectContainer::setChildIndex(child, std::min(index, countOf(children_) - 1));
      return child;
    }
    // Handlers of the removal may drop the last other reference to the old parent, which is still
    // running its own method.
    auto holdOld = old->weak_from_this().lock();
    old->DisplayObjectContainer::removeChild(child);
    if (child->parent_) return nullptr;  // a handler of the removal placed it elsewhere
    // Handlers may also have shortened this list. Index 4 with 2 children left becomes 2, so the
    // insertion stays within the list.
    index = std::min(index, countOf(children_));
  }
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  contentChanged();
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  // The stage is asked for only now, and the parent checked again, because an "added" handler may
  // have moved either this container or the child.
  if (auto st = stage(); st && child->parent_ == this) announceJoin(*child, st);
  return child;
}

void DisplayObjectContainer::announceJoin(DisplayObject& object,
                                          const std::shared_ptr<Stage>& stage) {
  // A handler may already have brought the object onto this stage, or taken it off again; in both
  // cases there is nothing to tell.
  if (object.stage_.lock() == stage || !reachesStage(object, stage.get())) return;
  // The whole subtree is on the stage before any of it hears so: whatever a handler adds
  // anywhere in it (a view building the children of its pane as it arrives) joins at once, as
  // a child added to anything on the stage does, and can be used as soon as it is added.
  std::vector<std::pair<DisplayObject*, std::shared_ptr<Object>>> joining;
  markJoining(object, stage, joining);
  for (const auto& [o, hold] : joining) {
    // Gone again, or moved and told already, meanwhile.
    if (!o->joining_) continue;
    // Cleared before the dispatch: if the handler removes the object, announceLeave() then sees it
    // as told and sends "removedFromStage".
    o->joining_ = false;
    Event e(Event::ADDED_TO_STAGE);
    o->dispatchEvent(e);
  }
}

void DisplayObjectContainer::markJoining(
    DisplayObject& object, const std::shared_ptr<Stage>& stage,
    std::vector<std::pair<DisplayObject*, std::shared_ptr<Object>>>& joining) {
  object.stage_ = stage;
  object.joining_ = true;
  // The shared pointer keeps the object alive until its turn, even if an earlier handler removes
  // it from the tree.
  joining.emplace_back(&object, object.weak_from_this().lock());
  if (auto* c = object.asContainer())
    for (const auto& k : c->children_)
      if (k->parent_ == c && k->stage_.lock() != stage) markJoining(*k, stage, joining);
}

void DisplayObjectContainer::announceLeave(DisplayObject& object) {
  if (object.stage_.expired()) return;
  auto hold = object.weak_from_this().lock();
  // One that leaves before it was told it joined hears of neither.
  if (object.joining_) {
    object.joining_ = false;
  } else {
    Event e(Event::REMOVED_FROM_STAGE);
    object.dispatchEvent(e);
  }
  // Reset after the object's own event, so its handler can still reach the stage, and before the
  // children are told.
  object.stage_.reset();
  if (auto* c = object.asContainer()) {
    // Iterates over a copy, since handlers may change the list. Children that have left this
    // parent meanwhile are skipped.
    auto kids = c->children_;
    for (const auto& k : kids)
      if (k->parent_ == c) announceLeave(*k);
  }
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
  int i = DisplayObjectContainer::getChildIndex(child);
  return i < 0 ? nullptr : DisplayObjectContainer::removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= countOf(children_)) return nullptr;
  DisplayObjectPtr child = children_[index];
  // Keeps this container alive while the handlers run, as children_ is used afterwards.
  auto self = weak_from_this().lock();
  // If a handler removes the same child again, the nested call skips the events and detaches it at
  // once. Without the flag the two would call each other endlessly.
  if (!child->removing_) {
    child->removing_ = true;
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    announceLeave(*child);
    child->removing_ = false;
  }
  // The index may be stale after the handlers, so the child is searched for again. If it is
  // already gone, its links are left as they are.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    children_.erase(it);
    child->parent_ = nullptr;
    child->stage_.reset();
    contentChanged();
  }
  return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
  if (children_.empty()) return;
  beginIndex = std::max(beginIndex, 0);
  endIndex = std::min(endIndex, countOf(children_) - 1);
  // Runs from the top down so that a removal does not shift the indexes still to come: 1 to 3
  // removes 3, 2, 1. The count is checked again each time because handlers can remove more.
  for (int i = endIndex; i >= beginIndex; --i)
    if (i < countOf(children_)) DisplayObjectContainer::removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= countOf(children_)) return nullptr;
  return children_[index];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObjectPtr& child) const {
  auto it = std::find(children_.begin(), children_.end(), child);
  return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
  int from = DisplayObjectContainer::getChildIndex(child);
  if (from < 0 || index < 0 || index >= countOf(children_) || from == index) return;
  // `child` may refer to the very list slot that is erased next, so a copy is inserted instead.
  DisplayObjectPtr keep = child;
  children_.erase(children_.begin() + from);
  // The index counts in the list without the child, which makes it the final position: moving A to
  // 2 in A, B, C, D gives B, C, A, D.
  children_.insert(children_.begin() + index, keep);
  contentChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
  // An object that is not a child yields -1, which swapChildrenAt() rejects.
  DisplayObjectContainer::swapChildrenAt(DisplayObjectContainer::getChildIndex(a),
                                         DisplayObjectContainer::getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
  if (a < 0 || b < 0 || a >= countOf(children_) || b >= countOf(children_) || a == b) return;
  std::swap(children_[a], children_[b]);
  contentChanged();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  std::shared_ptr<DisplayObjectContainer> hold;
  // Climbs from the object towards the root, so the cost depends on its depth and not on the size
  // of this subtree. Null gives false.
  for (const DisplayObject* node = object; node; node = hold.get()) {
    if (node == this) return true;
    hold = node->parent();
  }
  return false;
}

std::vector<DisplayObjectPtr> DisplayObjectContainer::getObjectsUnderPoint(
    const Point& global) const {
  std::vector<DisplayObjectPtr> out;
  collectUnder(global, out);
  return out;
}

void DisplayObjectContainer::collectUnder(const Point& global,
                                          std::vector<DisplayObjectPtr>& out) const {
  for (const auto& child : children_) {
    // Skips the whole subtree, not just the child's own content.
    if (!child->visible() || child->isMask()) continue;
    Point local = child->globalToLocal(global);
    if (!child->insideCuts(local, global)) continue;  // the cut covers the whole subtree
    if (child->hitTestLocalContent(local)) out.push_back(child);
    // Descends even when the child's own content was missed, as its descendants may lie outside
    // it. Adding the child first keeps the result bottom first.
    if (auto* c = child->asContainer()) c->collectUnder(global, out);
  }
}

Value DisplayObjectContainer::getProperty(const std::string& name) const {
  if (name == "mouseChildren") return mouseChildren_;
  if (name == "numChildren") return numChildren();
  return InteractiveObject::getProperty(name);
}

bool DisplayObjectContainer::setProperty(const std::string& name, const Value& value) {
  if (name == "mouseChildren") {
    mouseChildren_ = value.toBool();
    return true;
  }
  // "numChildren" is readable but has no branch here, so writing it is left to the base class.
  return InteractiveObject::setProperty(name, value);
}

bool DisplayObjectContainer::hasProperty(const std::string& name) const {
  return name == "mouseChildren" || name == "numChildren" || InteractiveObject::hasProperty(name);
}

}  // namespace platform
