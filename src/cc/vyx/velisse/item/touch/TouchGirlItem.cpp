/*
 * Runs the touch screen: it turns presses and strokes on a girl's zones into reactions, adds up a
 * counter and moves from one "sys_touch" row to the next. row_ is the state the rest depends on,
 * since motions, sounds, camera and the next step are read through it. A press goes through
 * onPress, onMove and onRelease to react, which counts and starts a motion; when that motion
 * stops, onMotionEnd may change the row and starts the waiting motion again. While a reaction
 * runs, or before the model has loaded, presses are ignored.
 */
#include "cc/vyx/velisse/item/touch/TouchGirlItem.h"

#include <cmath>
#include <optional>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "vorn/media/SoundManager.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::item {

namespace {

using data::Reply;
// The result is empty when a field cannot be read as a number; the callers check for that before
// using it.
constexpr auto number = &TouchItem::number;

constexpr const char* TOUCH = "sys_touch";
constexpr const char* TOUCH_AREA = "sys_touch_area";

// Left squared to save the root, so it has to be compared with squared limits such as MOVE_SQ.
double distanceSq(const platform::Point& a, const platform::Point& b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

platform::Point stagePoint(const platform::Event& event) {
  if (auto* mouse = dynamic_cast<const platform::MouseEvent*>(&event))
    return {mouse->stageX(), mouse->stageY()};
  return {};
}

// In the tables both an empty cell and "0" stand for no entry.
bool named(const std::string& value) {
  return !value.empty() && value != "0";
}

}  // namespace

TouchGirlItem::TouchGirlItem() {
  setMouseEnabled(true);
  setMouseChildren(true);
  double w = PictureUtil::stageWidth();
  double h = PictureUtil::stageHeight();

  // The model layer is hit only where its zones are, and takes the hit itself.
  modelLayer_ = std::make_shared<Layer>();
  modelLayer_->setMouseChildren(false);
  addChild(modelLayer_);
  model_ = std::make_shared<ActionItem>();
  model_->setScaleX(MODEL_SCALE);
  model_->setScaleY(MODEL_SCALE);
  // The model is placed at the middle of the stage's bottom edge.
  model_->setX(std::trunc(w / 2));
  model_->setY(h);
  modelLayer_->addChild(model_);
  // The model and the layer are this item's own children: their listeners go with them.
  model_->addEventListener(platform::Event::COMPLETE,
                           platform::makeListener([this](platform::Event&) {
                             loaded_ = true;
                             playWaiting();
                           }));
  model_->addEventListener(ActionItem::FRAME_STOP,
                           platform::makeListener([this](platform::Event&) { onMotionEnd(); }));
  std::int32_t girl = 0;
  if (auto role = data::UserData::getInstance()->role(); role && role->girls())
    girl = role->girls()->index();
  // The source is set after both listeners are in place, so the load's end cannot be missed.
  model_->setSource(PictureUtil::asset("tex/Stand" + std::to_string(girl) + ".dbs"));

  zoneLayer_ = std::make_shared<Layer>();
  // Hidden, the zones still serve as the model layer's hit area; the button below only switches
  // whether they are drawn.
  zoneLayer_->setVisible(false);
  modelLayer_->addChild(zoneLayer_);
  buildZones();
  modelLayer_->setHitArea(zoneLayer_);
  modelLayer_->addEventListener(
      platform::MouseEvent::MOUSE_DOWN,
      platform::makeListener([this](platform::Event& event) { onPress(event); }));
  // Kept as members because follow has to hand the very same listeners to the removal.
  move_ = platform::makeListener([this](platform::Event& event) { onMove(event); });
  release_ = platform::makeListener([this](platform::Event& event) { onRelease(event); });

  lp_ = std::make_shared<LpItem>();
  lp_->setX(10);
  lp_->setY(40);
  addChild(lp_);

  pointerLabel_ = std::make_shared<Text>();
  pointerLabel_->setType(Text::TEXT_LABEL);
  pointerLabel_->setSize(20);
  pointerLabel_->setColor(0x000000);
  pointerLabel_->setX(10);
  pointerLabel_->setY(10);
  pointerLabel_->setText("[0,0]");
  addChild(pointerLabel_);
  if (auto app = vorn::system::System::app()) {
    if (auto stage = app->stage()) {
      stage_ = stage;
      // The stage outlives this item: the listener holds only the label.
      std::weak_ptr<Text> label = pointerLabel_;
      stageMove_ = platform::makeListener([label](platform::Event& event) {
        auto text = label.lock();
        if (!text) return;
        auto p = stagePoint(event);
        text->setText("[" + platform::Value(p.x).toString() + "," +
                      platform::Value(p.y).toString() + "]");
      });
      stage->addEventListener(platform::MouseEvent::MOUSE_MOVE, stageMove_);
    }
  }

  applyCamera();

  zoneButton_ = std::make_shared<Button>(PictureUtil::image("ui/button/use.png"));
  zoneButton_->setX(10);
  zoneButton_->setY(100);
  zoneButton_->addEventListener(platform::MouseEvent::CLICK,
                                platform::makeListener([this](platform::Event&) {
                                  zoneLayer_->setVisible(!zoneLayer_->visible());
                                }));
  addChild(zoneButton_);
}

std::string TouchGirlItem::cell(const std::string& column) const {
  return Common::getConfigValue(TOUCH, row_, column);
}

std::string TouchGirlItem::areaCell(const std::string& column) const {
  return Common::getConfigValue(TOUCH_AREA, cell("w_action"), column);
}

void TouchGirlItem::buildZones() {
  auto fields = Reply::split(areaCell("area"), ':');
  double h = PictureUtil::stageHeight();
  // The cell alternates type and outline, split by ':', and an outline's numbers are split by ','.
  // A last field without a partner is ignored.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    auto type = number(fields[i]);
    auto area = Reply::split(fields[i + 1], ',');
    // A zone that is not a polygon could never be touched; it is left out.
    if (!type || !TouchItem::outline(area, h)) continue;
    auto zone = std::make_shared<data::TouchData>();
    zone->setType(Reply::wrapInt(*type));
    zone->setArea(std::move(area));
    // The zone's worth stands in the column named after its type: type 2 reads "a2".
    zone->setValue(Reply::textToInt(cell("a" + std::to_string(zone->type()))));
    auto item = std::make_shared<TouchItem>();
    item->setTouchData(zone);
    zoneLayer_->addChild(item);
    zones_.push_back(item);
  }
}

void TouchGirlItem::applyCamera() {
  // Back to the full view first, so each early return below leaves the girl unscaled and in place,
  // not in the previous row's view.
  modelLayer_->setScaleX(1);
  modelLayer_->setScaleY(1);
  modelLayer_->setX(0);
  modelLayer_->setY(0);
  std::int32_t c = Reply::textToInt(cell("camera"));
  if (c <= 0) return;
  auto entries = Reply::split(areaCell("camera"), ':');
  if (static_cast<std::size_t>(c) > entries.size()) return;
  // The camera cell counts from 1: a 2 takes the second entry, made of x, y and scale.
  auto f = Reply::split(entries[static_cast<std::size_t>(c) - 1], ',');
  if (f.size() != 3) return;
  auto x0 = number(f[0]), y0 = number(f[1]), s = number(f[2]);
  // A scale of 0 or less would fold the girl away: such an entry counts as missing.
  if (!x0 || !y0 || !s || *s <= 0) return;
  modelLayer_->setScaleX(*s);
  modelLayer_->setScaleY(*s);
  if (*s > 1) {
    double w = PictureUtil::stageWidth();
    double h = PictureUtil::stageHeight();
    // The point x0 is brought to the middle of the stage, and the point y0 above the bottom to the
    // bottom edge. On a stage 960 by 640, the entry 400, 300, 2 gives x 480 - 800 = -320 and y 640
    // - 340 * 2 = -40, so layer point (400, 340) lands on (480, 640). A scale of 1 or less is
    // applied without a shift.
    modelLayer_->setX(std::trunc(w / 2) - Reply::wrapInt(*x0) * *s);
    modelLayer_->setY(h - (h - Reply::wrapInt(*y0)) * *s);
  }
}

void TouchGirlItem::playWaiting() {
  model_->play(cell("w_action"), cell("c_action") == "1");
}

TouchItemPtr TouchGirlItem::zoneAt(const platform::Point& p) const {
  // Searched from the last zone back, because later children lie on top: where zones overlap, the
  // upper one is hit.
  for (auto it = zones_.rbegin(); it != zones_.rend(); ++it)
    if ((*it)->hitTestPoint(p.x, p.y, true)) return *it;
  return nullptr;
}

void TouchGirlItem::follow(bool on) {
  using platform::MouseEvent;
  if (on) {
    modelLayer_->addEventListener(MouseEvent::MOUSE_MOVE, move_);
    modelLayer_->addEventListener(MouseEvent::MOUSE_UP, release_);
    // Leaving the model layer ends the gesture just as letting go does.
    modelLayer_->addEventListener(MouseEvent::ROLL_OUT, release_);
  } else {
    modelLayer_->removeEventListener(MouseEvent::MOUSE_MOVE, move_);
    modelLayer_->removeEventListener(MouseEvent::MOUSE_UP, release_);
    modelLayer_->removeEventListener(MouseEvent::ROLL_OUT, release_);
  }
}

void TouchGirlItem::onPress(platform::Event& event) {
  // A reaction ends only with the model's "frame_stop", so nothing counts before it is there.
  if (pressing_ || reacting_ || !loaded_) return;
  pressing_ = true;
  press_ = stagePoint(event);
  auto zone = zoneAt(press_);
  if (!zone) {
    pressing_ = false;
    return;
  }
  state_ = PRESSED;
  // A kind zone waits to learn whether the press becomes a stroke. One worth 0 or less reacts at
  // once, so no move or release is followed for it.
  if (zone->touchData()->value() > 0) {
    strokeSum_ = 0;
    follow(true);
  } else {
    react(Reaction::Tap);
    state_ = IDLE;
  }
}

void TouchGirlItem::onMove(platform::Event& event) {
  if (!pressing_) return;
  auto p = stagePoint(event);
  if (state_ == PRESSED) {
    // The move that starts a stroke also sets last_ to this point, so the distance measured below
    // is 0 and the method returns; zones are compared from the next move on.
    last_ = p;
    double d = distanceSq(press_, p);
    if (d > MOVE_SQ) {
      state_ = STROKING;
      strokeSum_ += d;
    }
  }
  if (state_ != STROKING) return;
  double d = distanceSq(last_, p);
  // Small moves are left to add up with the next ones.
  if (d <= MOVE_SQ) return;
  // Squares are added, not lengths: two steps of 10 add 200, where a single step of 20 adds 400.
  strokeSum_ += d;
  last_ = p;
  auto from = zoneAt(press_);
  auto to = zoneAt(last_);
  // Leaving the first zone ends the stroke, also when there is no zone under the pointer. react
  // looks the zone up by press_, so moving press_ is what makes the new zone count.
  if (to != from) {
    // Sliding onto a zone that hurts counts as touching it; onto a kind one, as the first tap.
    if (to && to->touchData()->value() <= 0) press_ = last_;
    state_ = PRESSED;
    react(Reaction::Tap);
  } else if (strokeSum_ > LONG_STROKE_SQ) {
    react(Reaction::LongStroke);
  }
}

void TouchGirlItem::onRelease(platform::Event&) {
  auto hold = self();
  // The listeners come off even when the reaction has already happened during the move; pressing_
  // is false then and nothing is counted twice.
  follow(false);
  if (pressing_ && state_ == STROKING) react(Reaction::ShortStroke);
  if (pressing_ && state_ == PRESSED) react(Reaction::Tap);
  pressing_ = false;
  state_ = IDLE;
}

void TouchGirlItem::react(Reaction reaction) {
  // Cleared first, so one press yields at most one reaction however far the pointer still moves.
  pressing_ = false;
  auto zone = zoneAt(press_);
  if (!zone) return;
  auto& data = *zone->touchData();
  std::int32_t value = data.value();
  bool happy = value > 0;
  std::int32_t gain = value;
  // A kind zone pays in full only for its first long stroke: worth 5, it gives 5 then and 5 / 2 =
  // 2 for any tap, short stroke or later long stroke. A zone worth -3 takes the whole 3 each time.
  if (happy && !(reaction == Reaction::LongStroke && data.count() == 0)) gain = value / 2;
  // Raised after the gain is worked out, which depends on the count still being 0.
  if (reaction == Reaction::LongStroke) data.setCount(data.count() + 1);
  counter_ = Reply::wrapInt(static_cast<double>(counter_) + gain);

  std::string sound = cell(happy ? "h_sound" : "n_sound");
  if (named(sound))
    vorn::media::SoundManager::play(Common::getPath(std::string(Common::medias) + sound + ".mp3",
                                                    Common::READ_PATH | Common::URL_PATH));
  // Set before the motion starts, so that a stop reported during the call is not overwritten
  // afterwards.
  reacting_ = true;
  model_->play(cell(happy ? "h_action" : "n_action"), cell("c_action") == "1");
  // A motion the movie lacks never stops: the reaction ends at once instead of for ever.
  if (!model_->playing()) onMotionEnd();
}

void TouchGirlItem::onMotionEnd() {
  auto hold = self();
  reacting_ = false;
  std::string next = cell("nextid");
  // The next row must exist and its need_value be reached. One motion's end moves at most one row
  // on, even if the counter would already do for the one after.
  if (named(next) && Common::getConfigObject(TOUCH, next) &&
      counter_ >= Reply::textToInt(Common::getConfigValue(TOUCH, next, "need_value"))) {
    row_ = next;
    applyCamera();
  }
  // The counter is shown here, once the motion has stopped, and not at the moment react adds to
  // it.
  lp_->setValue(std::to_string(counter_));
  playWaiting();
}

void TouchGirlItem::dispose() {
  // The stage outlives this item, so its listener is taken off by hand; resetting stage_ makes a
  // second call skip this.
  if (auto stage = stage_.lock())
    stage->removeEventListener(platform::MouseEvent::MOUSE_MOVE, stageMove_);
  stage_.reset();
  Item::dispose();
  zones_.clear();
}

}  // namespace cc::vyx::velisse::item
