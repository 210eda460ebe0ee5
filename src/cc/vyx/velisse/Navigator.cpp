/*
 * Turns a requested screen id into what is on display. A request passes from flow() to doFlow(),
 * where next() applies the rule of the current id and takes any history steps; show() then finds
 * the id in ScreenTable and opens a root, opens a popup or only closes what is open. Making or
 * starting a screen can itself call flow(), so openRoot() and openPopup() compare current_ before
 * and after and give way when it has moved. Requests, replies, notices and the busy indicator work
 * on one shared instance.
 */
#include "cc/vyx/velisse/Navigator.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/Layer.h"
#include "cc/vyx/velisse/item/kit/Probar.h"
#include "cc/vyx/velisse/utils/TweenUtil.h"
#include "platform/geom/Point.h"
#include "platform/tween/Tweener.h"
#include "vorn/media/SoundManager.h"
#include "vorn/system/System.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/ClassRegistry.h"
#include "vorn/utils/PopupManager.h"
#include "vorn/utils/debug/Debug.h"

namespace cc::vyx::velisse {

namespace {

// The constructor sets live, which owns nothing; getInstance() sets owner. A navigator made
// directly has live set and owner empty until getInstance() adopts it.
struct Slot {
  Navigator* live = nullptr;
  std::shared_ptr<Navigator> owner;
};

Slot& slot() {
  static Slot s;
  return s;
}

std::string hex(int id) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(id));
  return buffer;
}

using Transition = ScreenTable::Transition;

void diagnostics(const std::string& line) {
  vorn::utils::debug::Debug::println(line);
}

bool attached(const platform::DisplayObjectPtr& view) {
  return view && view->parent() != nullptr;
}

// Truncates W - s*W, then halves toward minus infinity.
double centred(double size, double scale) {
  // A width of 480 at scale 2 gives -480 and so -240, which keeps the enlarged screen centred; at
  // 0.5 it gives 120. A width of 481 at scale 2 gives -481, which integer division alone would
  // turn into -240, so the decrement makes it -241.
  auto whole = static_cast<long long>(std::trunc(size - scale * size));
  long long half = whole / 2;
  if (whole % 2 != 0 && whole < 0) --half;
  return static_cast<double>(half);
}

}  // namespace

// The protocol's view of the navigator: it forwards to the class-level operations.
class Navigator::Protocol : public INavigator {
 public:
  // Holds no pointer to a navigator: a Protocol kept past dispose() still reaches whichever
  // instance is in use, making one if needed.
  void showProBar(bool value) override { Navigator::showProBar(value); }
  void flow(int id) override { Navigator::flow(id); }
};

// Throws before touching the slot, and a constructor that throws runs no destructor, so live goes
// on naming the first navigator.
Navigator::Navigator() {
  if (slot().live) throw std::logic_error("Navigator only");
  slot().live = this;
}

// After dispose() an old navigator can outlive its turn, so it clears live only if live still
// names itself, not its successor.
Navigator::~Navigator() {
  if (slot().live == this) slot().live = nullptr;
}

std::shared_ptr<Navigator> Navigator::getInstance() {
  Slot& s = slot();
  if (!s.owner) {
    // make_shared runs the constructor, which fills s.live; a navigator that already lives must be
    // adopted here, since making a second would throw.
    s.owner = s.live ? s.live->as<Navigator>() : std::make_shared<Navigator>();
    s.owner->protocol_ = std::make_shared<Protocol>();
    Command::setNavigator(s.owner->protocol_);
  }
  return s.owner;
}

void Navigator::dispose() {
  // The slot is emptied first, while the local pointer keeps the object alive until the members
  // below are released.
  auto old = std::move(slot().owner);
  if (!old) return;
  // Whoever still holds the old one keeps it; the next use makes a new one.
  if (slot().live == old.get()) slot().live = nullptr;
  // The popups belong to the popup layer and the root to the application layer; only the
  // navigator's hold on them goes.
  old->ui_.reset();
  old->alert_.reset();
  old->previous_.reset();
  old->band_.reset();
  old->proBar_.reset();
  while (old->last_) old->removeLast();
}

// Null when no layer was set or when the layer has since been destroyed, because only a weak
// reference is kept.
std::shared_ptr<platform::DisplayObjectContainer> Navigator::main() {
  return getInstance()->main_.lock();
}

void Navigator::setMain(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
  getInstance()->main_ = layer;
}

std::shared_ptr<platform::DisplayObjectContainer> Navigator::popup() {
  return getInstance()->popup_.lock();
}

void Navigator::setPopup(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
  getInstance()->popup_ = layer;
}

// GAME is 8, far below the in-game range that starts at 32768 (0x8000), so it needs its own test.
bool Navigator::inGame(int id) {
  return id == GAME || id >= 32768;
}

// --- History.

std::vector<int> Navigator::history() const {
  std::vector<int> ids;
  for (auto n = last_; n; n = n->prev)
    ids.insert(ids.begin(), static_cast<int>(n->data.toNumber()));
  return ids;
}

std::size_t Navigator::count() const {
  std::size_t n = 0;
  for (auto node = last_; node; node = node->prev) ++n;
  return n;
}

// Needs a non-empty history: last_ is dereferenced unchecked, so callers test it or count() first.
void Navigator::removeLast() {
  auto gone = last_;
  last_ = gone->prev;
  gone->dispose();
}

void Navigator::reset(int id) {
  while (last_) removeLast();
  last_ = vorn::data::Node::create(platform::Value(id));
}

// An id already at the end is not added twice. This matters after a back step, which leaves the
// target as the last entry before its popup is made again and pushed.
void Navigator::push(int id) {
  if (!last_) {
    reset(id);
    return;
  }
  if (static_cast<int>(last_->data.toNumber()) == id) return;
  last_ = vorn::data::Node::create(platform::Value(id), last_);
}

// With fewer than two entries there is nowhere to go: current_ stays, and show() then deals with
// the same id again.
void Navigator::stepBack() {
  if (count() < 2) return;
  current_ = static_cast<int>(last_->prev->data.toNumber());
  removeLast();
}

// Example: with history 8, 0x8100, 0x8101 and ok true, target 0x8100 drops 0x8101 and stops,
// leaving 8, 0x8100. With ok false nothing matches, the history is emptied and fallback is
// returned. A history of fewer than two entries gives fallback untouched.
int Navigator::walkBack(int target, bool ok, int fallback, int alsoFound, int found) {
  if (count() < 2) return fallback;
  removeLast();
  while (last_) {
    int id = static_cast<int>(last_->data.toNumber());
    if ((id == target || id == alsoFound) && ok) return found;
    removeLast();
  }
  return fallback;
}

// --- Flow.

void Navigator::flow(int type) {
  getInstance()->doFlow(type);
}

void Navigator::doFlow(int r) {
  if (r == current_) return;
  // A request for an id further back in the history becomes a back step. With 8, 0x8600, 0x8602,
  // 0x8810 and a request for 0x8600, 0x8810 is removed here, then stepBack() drops 0x8602 and
  // makes 0x8600 current. The search starts before the last entry, so a request for the last one
  // stays a forward step.
  if (last_) {
    for (auto n = last_->prev; n; n = n->prev) {
      if (static_cast<int>(n->data.toNumber()) != r) continue;
      // The found entry becomes second-to-last: everything after the one that follows it goes.
      auto keep = n->next.lock();
      while (last_ != keep) removeLast();
      r = CMD_BACK;
      break;
    }
  }
  bool back = r == CMD_BACK;
  current_ = next(r, back);
  show(back);
}

// The start-up ids ignore what was requested and name their own successor, which is why -1 is
// enough to advance them. Ids from the default case on use the history for a back step.
int Navigator::next(int r, bool& back) {
  bool step = r == CMD_BACK;
  switch (current_) {
    case INIT:
      return Common::getPlatform() == "Nduo" ? LOGO : UPDATE;
    case LOGO:
      return UPDATE;
    case UPDATE:
      return LOAD;
    case LOAD:
      return LOGIN_QUICK;
    case SERVER:
      // LOGIN is opened as a forward step here even when the request was to go back.
      back = false;
      return LOGIN;
    case SELECT:
      return GAME;
    case LOGIN_QUICK:
      return r;
    case LOGIN:
      return step ? LOGIN_QUICK : r;
    case REG:
      return step ? LOGIN : r;
    case CREATE:
      return step ? SERVER : r;
    case TERMS:
      return step ? CREATE : r;
    case GAME:
      return step ? GAME : r;
    default:
      break;
  }
  if (!step) return r;
  auto role = [] { return data::UserData::getInstance()->role(); };
  switch (current_) {
    case GAME_WORKING:
    case GAME_WORK_RESULT:
      return walkBack(GAME_WORK, role()->job()->state() == 1, GAME, GAME_WORK, GAME_WORK);
    case GAME_TASKING:
      return walkBack(GAME_TASK, true, GAME, GAME_TASK, GAME_TASK);
    case GAME_DATEING:
      return walkBack(GAME_DATE, role()->date()->id() == 0, GAME, GAME_DATE, GAME_DATE);
    // With nothing selected, the walk stops at GAME_INFO or GAME and gives GAME_INFO in both
    // cases; with a selection, it is an ordinary single step back.
    case GAME_INFO_REPLACE: {
      auto r0 = role();
      if (!r0->bag()->current() && !r0->girls()->selectEquip() && !r0->girls()->current())
        return walkBack(GAME_INFO, true, GAME_INFO, GAME, GAME_INFO);
      break;
    }
    default:
      break;
  }
  stepBack();
  return current_;
}

// --- Showing the current id.

item::ItemPtr Navigator::alert() const {
  return attached(alert_) ? alert_ : nullptr;
}

item::ItemPtr Navigator::previous() const {
  return attached(previous_) ? previous_ : nullptr;
}

void Navigator::show(bool back) {
  diagnostics("show:" + hex(current_));
  // The wanted root is already up, so popups are closed rather than a screen made. The local copy
  // keeps the root alive should update() start a flow that replaces ui_.
  if (ui_ && ui_->cid() == current_) {
    auto root = ui_;
    notice();
    closePrevious();
    if (root->cid() == GAME) {
      if (auto layer = std::dynamic_pointer_cast<item::Layer>(root)) layer->show();
      reset(GAME);
    }
    root->update();
    closeAlert();
    return;
  }
  // alert() ignores a popup that has left the display, so one that closed itself can be opened
  // again under the same id.
  if (auto open = alert(); open && open->cid() == current_) return;
  diagnostics("new show:" + hex(current_));
  const ScreenTable::Entry* entry = ScreenTable::find(current_);
  if (!entry) return;
  switch (entry->kind) {
    case ScreenTable::Kind::Root:
      openRoot(*entry, back);
      break;
    case ScreenTable::Kind::Popup:
      openPopup(*entry, back);
      break;
    case ScreenTable::Kind::CloseOnly:
      closeOnly();
      break;
    case ScreenTable::Kind::Nothing:
      break;
  }
}

// Asked before anything is closed or pushed, so an unregistered name leaves the display and the
// history as they are.
bool Navigator::makeable(const std::string& name) {
  auto cls = vorn::utils::ClassRegistry::find(name);
  if (cls && cls->constructible()) return true;
  diagnostics("no class:" + name);
  return false;
}

// Only a root gets an argument, the application layer. An exception thrown while constructing ends
// as a diagnostics line and null, so callers must test the result.
platform::ObjectPtr Navigator::make(const std::string& name, bool root) {
  auto cls = vorn::utils::ClassRegistry::find(name);
  if (!cls || !cls->constructible()) {
    diagnostics("no class:" + name);
    return nullptr;
  }
  try {
    vorn::utils::Class::Arguments args;
    if (root) args.push_back(platform::Value(main()));
    return cls->construct(args);
  } catch (const std::exception& e) {
    diagnostics("no class:" + name + " " + e.what());
    return nullptr;
  }
}

void Navigator::closeAlert() {
  auto open = std::move(alert_);
  if (open) open->remove();
}

void Navigator::closePrevious() {
  auto hidden = std::move(previous_);
  if (hidden) hidden->remove();
}

void Navigator::hideMain() {
  if (ui_ && ui_->cid() == GAME) {
    if (auto layer = std::dynamic_pointer_cast<item::Layer>(ui_)) layer->hide();
  }
}

void Navigator::openRoot(const ScreenTable::Entry& entry, bool back) {
  if (ui_ && ui_->className() == entry.className) return;
  if (!makeable(entry.className)) return;
  closeAlert();
  closePrevious();
  if (entry.child)
    push(current_);
  else
    reset(current_);
  Transition transition = back ? entry.back : entry.forward;
  auto old = ui_;
  // Without a transition the old root goes before the new one is made, so the two are never on the
  // layer together. With one, both must stay for the tween.
  if (transition == Transition::None && old) {
    ui_.reset();
    old->remove();
    old.reset();
  }
  int opening = current_;
  auto screen = std::dynamic_pointer_cast<ui::UI>(make(entry.className, true));
  if (!screen) {
    // The old root stays (or is already gone without a transition).
    return;
  }
  if (current_ != opening) {
    // Its start already moved the flow on, and that flow put up the root it wanted: this one has
    // done its part and goes, rather than taking that root's place and leaving it on the layer.
    screen->remove();
    return;
  }
  ui_ = screen;
  screen->setCid(current_);
  if (transition == Transition::None || !old) {
    if (old) old->remove();
    return;
  }
  auto app = vorn::system::System::app();
  double w = app ? app->width() : 0;
  double h = app ? app->height() : 0;
  // ZoomIn shrinks the new screen from double size to normal while the old one fades in place.
  // ZoomOut grows the new one from half size while the old one grows to double.
  double startScale = transition == Transition::ZoomIn ? 2 : 0.5;
  screen->setScaleX(startScale);
  screen->setScaleY(startScale);
  screen->setX(centred(w, startScale));
  screen->setY(centred(h, startScale));
  screen->setAlpha(0.2);
  platform::TweenVars in;
  in.properties = {{"x", 0}, {"y", 0}, {"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}};
  platform::Tweener::to(screen, 0.2, std::move(in));
  platform::TweenVars out;
  if (transition == Transition::ZoomIn) {
    out.properties = {{"alpha", 0.2}};
  } else {
    out.properties = {
        {"x", centred(w, 2)}, {"y", centred(h, 2)}, {"scaleX", 2}, {"scaleY", 2}, {"alpha", 0.2}};
  }
  utils::TweenUtil::toRemove(old, 0.2, std::move(out));
}

// The same class already open counts as done even under another id, as with the two study story
// ids that share one popup class.
void Navigator::openPopup(const ScreenTable::Entry& entry, bool back) {
  auto open = alert();
  if (open && open->className() == entry.className) return;
  const ScreenTable::PopupMode& mode = back ? entry.backMode : entry.forwardMode;
  // Going back from a stacked 0x8104 to 0x8101 shows the hidden popup again with its state intact.
  // When none of that class is hidden, a new one is made below.
  if (mode.restore && back) {
    if (auto hidden = previous(); hidden && hidden->className() == entry.className) {
      closeAlert();
      alert_ = hidden;
      previous_.reset();
      hidden->setVisible(true);
      return;
    }
  }
  if (!makeable(entry.className)) return;
  auto made = std::dynamic_pointer_cast<item::Item>(make(entry.className, false));
  // A popup that could not be made leaves the screen and the history as they were: a back step
  // must never lead to it.
  if (!made) return;
  hideMain();
  if (mode.push) push(current_);
  // The id and alert_ are set before pop(), because a flow started by the opening popup reads
  // them.
  made->setCid(current_);
  alert_ = made;
  if (mode.stack) {
    // The popup open until now stays beneath, hidden; one hidden earlier is closed. Done before
    // the new one starts, so a back step it asks for while opening finds the hidden one.
    closePrevious();
    if (open) {
      open->setVisible(false);
      previous_ = open;
    }
  }
  int opening = current_;
  pop(made, true, vorn::ui::AlignMode::CENTER);
  if (current_ != opening) {
    // Its start already moved the flow on (a story with nothing to tell), and that flow put up
    // what it wanted: this popup has done its part and goes, as does the one it replaced; what
    // the inner flow opened or brought back stays.
    if (made != alert_ && attached(made)) made->remove();
    if (!mode.stack && open && open != alert_ && attached(open)) open->remove();
    return;
  }
  // A replaced popup is removed only once the new one is up.
  if (!mode.stack) {
    closePrevious();
    if (open) open->remove();
  }
}

// Leaves the root and the history alone, so the id shown here never becomes a back target.
void Navigator::closeOnly() {
  hideMain();
  closePrevious();
  closeAlert();
}

// --- Hand-off, placement, band, indicator and focus.

void Navigator::readDatas(int cmd, const platform::Value& data) {
  auto self = getInstance();
  // An open popup takes the reply in place of the root; the root is merely refreshed, and only
  // while GAME is both the current id and the root's id.
  if (auto open = self->alert()) {
    open->readDatas(cmd, data);
    if (auto root = self->ui_; root && root->cid() == GAME && self->current_ == GAME)
      root->update();
    return;
  }
  if (auto root = self->ui_) root->readDatas(cmd, data);
}

void Navigator::pop(const platform::DisplayObjectPtr& u, bool modal, const std::string& align,
                    int x, int y) {
  auto manager = vorn::utils::PopupManager::getInstance();
  manager->autoDisibledBackgroundPopup = true;
  manager->showPopup(u, nullptr, modal, align, platform::Point(x, y));
}

void Navigator::notice(const item::AlertItemPtr& value) {
  auto self = getInstance();
  if (auto shown = std::move(self->band_)) shown->remove();
  if (!value) return;
  self->band_ = value;
  pop(value, false, vorn::ui::AlignMode::TOP);
}

void Navigator::showProBar(bool value) {
  auto self = getInstance();
  // Requests are not counted: two calls with true show one indicator and a single false removes
  // it. One that has left the display is replaced.
  if (value) {
    if (self->proBar_ && attached(self->proBar_)) return;
    self->proBar_ = std::make_shared<item::Probar>();
    pop(self->proBar_, true, vorn::ui::AlignMode::CENTER);
    return;
  }
  if (auto shown = std::move(self->proBar_)) shown->remove();
}

void Navigator::activate() {
  Common::setBgm(Common::bgm);
  if (inGame(getInstance()->current_)) Command::send(Command::ACTIVATE_KEY);
}

void Navigator::deActivate() {
  Common::pause();
  vorn::media::SoundManager::stopAll();
}

}  // namespace cc::vyx::velisse
