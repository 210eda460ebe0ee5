/*
 * Shows a girl's model in the clothes she wears and keeps it moving. Setting a girl registers this
 * view as her observer, and her notification leads to redraw, which picks the model file and base
 * motion from the clothes' configuration. Once the model reports complete, a loop starts: play a
 * motion, wait for its stop event, pause for IDLE_MS, play the next. One stop listener is held at
 * a time, which keeps the loop from running twice.
 */
#include "cc/vyx/velisse/item/girls/GirlInfoItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/Unicode.h"
#include "platform/display/Shape.h"
#include "vorn/utils/Sleep.h"

namespace cc::vyx::velisse::item {

GirlInfoItem::GirlInfoItem() {
  setSize(PictureUtil::stageWidth(), PictureUtil::stageHeight());
}

// Searches from the end, so of several pieces with etype 1 the last in the list wins. Null entries
// are skipped, and null is returned when there is none.
data::EquipDataPtr GirlInfoItem::clothes(const data::GirlData& girl) {
  const auto& worn = girl.equips();
  for (auto it = worn.rbegin(); it != worn.rend(); ++it)
    if (*it && (*it)->etype() == 1) return *it;
  return nullptr;
}

// Keeps the first character and adds step to the number after it: "a1" with step 1 becomes "a2",
// and with step 0 stays "a1".
std::string GirlInfoItem::nextLabel(const std::string& base, int step) {
  if (base.empty()) return base;
  // The first character whole, however many bytes it takes.
  auto points = platform::Unicode::decodeUtf8(base);
  std::u32string_view all(points);
  std::string rest = platform::Unicode::encodeUtf8(all.substr(1));
  return platform::Unicode::encodeUtf8(all.substr(0, 1)) +
         std::to_string(data::Reply::textToInt(rest) + step);
}

void GirlInfoItem::init() {
  Item::init();
  double w = width();
  double h = height();
  auto mask = std::make_shared<platform::Shape>();
  mask->graphics().beginFill(0x000000);
  mask->graphics().drawRect(0, 0, w, h);
  mask->graphics().endFill();
  addChild(mask);
  model_ = std::make_shared<ActionItem>();
  model_->setScaleX(MODEL_SCALE);
  model_->setScaleY(MODEL_SCALE);
  model_->setX(static_cast<int>(w / 2));
  model_->setY(h - MODEL_FROM_BOTTOM);
  model_->setMask(mask);
  // Registered before redraw below, which may set the source whose completion this waits for.
  model_->addEventListener("complete", guardedListener([this](platform::Event&) { modelShown(); }));
  addChild(model_);
  redraw();
}

// The old girl is let go before the new one is stored, so her later changes no longer reach this
// view. Passing the same girl again removes and re-adds the observer. With null the view stops
// observing but leaves the model as it was last drawn.
void GirlInfoItem::setGirl(const data::GirlDataPtr& girl) {
  auto observer = std::dynamic_pointer_cast<vorn::utils::Observer>(self());
  if (girl_) girl_->remove(observer);
  girl_ = girl;
  if (!girl_) return;
  girl_->add(observer);
  girl_->notifyObservers();
}

void GirlInfoItem::setData(const platform::Value& value) {
  setGirl(value.as<data::GirlData>());
}

void GirlInfoItem::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                          const platform::Value&) {
  if (observable && observable == girl_) redraw();
}

void GirlInfoItem::redraw() {
  if (!model_ || !girl_) return;
  // The action cell holds a motion label and a file name parted by a colon: "a1:b" gives the base
  // label "a1" and the file "tex/b.dbs".
  auto piece = clothes(*girl_);
  auto parts =
      piece ? data::Reply::split(
                  Common::getConfigValue("sys_equip", std::to_string(piece->id()), "action"), ':')
            : std::vector<std::string>{};
  // A screen that shows one girl after another has no model for a girl without clothes, rather
  // than the clothes of the girl before.
  if (parts.size() < 2) {
    model_->setVisible(false);
    return;
  }
  model_->setVisible(true);
  // Stored before the source is set, because modelShown plays this label when the model completes.
  baseLabel_ = parts[0];
  model_->setSource(utils::AssetFile(Common::getPath("tex/" + parts[1] + ".dbs")));
}

void GirlInfoItem::modelShown() {
  listenForStop();
  model_->play(baseLabel_, true);
}

// Replaces any listener still registered, as when a new model completes during a motion; otherwise
// one stop would start two pauses.
void GirlInfoItem::listenForStop() {
  if (stopListener_) model_->removeEventListener(ActionItem::FRAME_STOP, stopListener_);
  stopListener_ = guardedListener([this](platform::Event&) { motionEnded(); });
  model_->addEventListener(ActionItem::FRAME_STOP, stopListener_);
}

void GirlInfoItem::motionEnded() {
  // Each listener serves a single stop. The next one is registered only after the pause, just
  // before the next motion plays.
  model_->removeEventListener(ActionItem::FRAME_STOP, stopListener_);
  stopListener_.reset();
  vorn::utils::Sleep(IDLE_MS, guarded([this] {
                       if (disposeed() || !model_) return;
                       listenForStop();
                       // Steps from baseLabel_ and not from the last label played, so the steps do
                       // not add up: base "a1" gives "a1" or "a2", never "a3".
                       model_->play(nextLabel(baseLabel_, Common::randomIndex(2) == 0 ? 0 : 1),
                                    true);
                     }));
}

void GirlInfoItem::dispose() {
  // The girl's data may outlive this view, so the view must leave her observers before its own
  // reference to her is dropped.
  if (girl_) girl_->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
  girl_.reset();
  if (model_ && stopListener_) model_->removeEventListener(ActionItem::FRAME_STOP, stopListener_);
  stopListener_.reset();
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
