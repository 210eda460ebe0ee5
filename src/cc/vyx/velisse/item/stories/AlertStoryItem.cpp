/*
 * Plays a chain of "sys_story" rows in one popup. init() builds the layers and shows the first
 * row; showRow() applies the picture, sound and model cells, then fills the DialogData given to
 * the box. The box's next event leads to advance(), which reads the next id back from that
 * DialogData. Pictures are placed by their "complete" listeners, once their size is known.
 * buildLayers() must run before showRow(), which refuses without a background.
 */
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"

#include <cmath>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/ActionItem.h"
#include "cc/vyx/velisse/item/kit/MovieItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/tween/Tweener.h"
#include "vorn/media/SoundManager.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::item {

namespace {

using data::Reply;

// Rounds down, also below zero: a picture 101 wider than the stage gives floor(-50.5) = -51, so
// the result is a whole coordinate.
double floorHalf(double value) {
  return std::floor(value / 2);
}

std::string cellOf(const Common::Row& row, const char* column) {
  return Common::cellText(*row, column);
}

// The cache entry of an asset path; null for a path that names nothing.
utils::AssetDataPtr entryOf(const std::string& relative) {
  if (relative.empty()) return nullptr;
  std::string path = Common::getPath(relative);
  return path.empty() ? nullptr : utils::AssetFile(path);
}

}  // namespace

AlertStoryItem::AlertStoryItem() : w_(PictureUtil::stageWidth()), h_(PictureUtil::stageHeight()) {
  setSize(w_, h_);
}

bool AlertStoryItem::named(const std::string& cell) {
  return !cell.empty() && cell != "0";
}

std::string AlertStoryItem::startId() const {
  auto pointer = story();
  return pointer ? pointer->oid() : "";
}

std::int32_t AlertStoryItem::storyType() const {
  auto pointer = story();
  return pointer ? pointer->type() : 0;
}

void AlertStoryItem::setStoryType(std::int32_t type) {
  if (auto pointer = story()) pointer->setType(type);
}

std::string AlertStoryItem::rowText(const std::string& cell) const {
  return Common::getText(cell);
}

std::string AlertStoryItem::modelFile(std::int32_t gid) const {
  return "tex/" + std::to_string(gid) + "_0.dbs";
}

void AlertStoryItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  buildLayers(std::dynamic_pointer_cast<platform::DisplayObjectContainer>(self()));
  std::string first = startId();
  bool opened = named(first) && Common::getConfigObject(TABLE, first);
  if (opened) {
    // Written before the first row shows, and only when there is one; a chain without a first row
    // goes to the end rule unsaved here.
    if (savesAtStart()) Common::saveData();
    showRow(first);
  } else {
    endRule();
  }
  // The end rule may have flowed away, disposing the popup.
  if (!disposeed()) Common::setBgm(music());
}

// The listeners go on before a source is set, so a picture that completes at once is still placed.
// With a null parent the layers exist but hang nowhere.
void AlertStoryItem::buildLayers(const std::shared_ptr<platform::DisplayObjectContainer>& parent) {
  back_ = std::make_shared<Image>();
  back_->addEventListener("complete",
                          guardedListener([this](platform::Event&) { centreBackground(); }));
  model_ = std::make_shared<Layer>();
  model_->setVisible(false);
  npc_ = std::make_shared<Image>();
  npc_->setVisible(false);
  npc_->addEventListener("complete", guardedListener([this](platform::Event&) { standNpc(); }));
  gc_ = std::make_shared<Image>();
  gc_->setVisible(false);
  gc_->addEventListener("complete", guardedListener([this](platform::Event&) { startPulse(); }));
  if (!parent) return;
  parent->addChild(back_);
  parent->addChild(model_);
  parent->addChild(npc_);
  parent->addChild(gc_);
}

bool AlertStoryItem::showRow(const std::string& id) {
  auto row = Common::getConfigObject(TABLE, id);
  if (!row || !back_) return false;
  applyScene(cellOf(row, "scene"));
  applySound(cellOf(row, "sound"));
  applyModel(cellOf(row, "action"));
  applyNpc(cellOf(row, "pic"));
  applyPulse(cellOf(row, "action_pic"));

  std::int32_t obj = Reply::textToInt(cellOf(row, "obj"));
  // A name found through active_gf wins over the one for obj; the icon comes from obj in either
  // case.
  std::string name = Common::getGfName(Reply::textToInt(cellOf(row, "active_gf")));
  if (name.empty()) name = Common::getName(obj);
  auto line = dialog_ ? dialog_ : std::make_shared<data::DialogData>();
  line->setName(name);
  line->setText(rowText(cellOf(row, "text")));
  line->setNext(cellOf(row, "nextid"));
  line->setIcon(Common::getIcon(obj));
  placeBox(line);
  return true;
}

// One box serves the whole chain: later lines only swap its dialog, so the listener is added once
// per box and a tap does not advance twice.
void AlertStoryItem::placeBox(const data::DialogDataPtr& line) {
  dialog_ = line;
  if (box_) {
    box_->setDialog(dialog_);
    return;
  }
  box_ = std::make_shared<DialogItem>();
  box_->setDialog(dialog_);
  box_->addEventListener(DialogItem::DIALOG_NEXT,
                         guardedListener([this](platform::Event&) { advance(); }));
  Navigator::pop(box_, false, vorn::ui::AlignMode::BOTTOM, 0, static_cast<int>(BOX_OFFSET_Y));
}

void AlertStoryItem::removeBox() {
  // The member is emptied before remove() runs, so code reached from there finds no box and a
  // second call does nothing.
  if (auto box = std::move(box_)) box->remove();
}

void AlertStoryItem::emptyModel() {
  if (model_) model_->removeChildren();
}

void AlertStoryItem::advance() {
  std::string next = dialog_ ? dialog_->next() : "";
  if (named(next) && showRow(next)) return;
  endRule();
}

// A blank cell, or a path that yields no entry, keeps the previous background, unlike the npc and
// pulsing pictures, which are hidden.
void AlertStoryItem::applyScene(const std::string& cell) {
  if (!named(cell)) return;
  if (auto entry = entryOf(Common::getCellPath("ui/scene/", cell, ".jpg"))) back_->setSource(entry);
}

void AlertStoryItem::applySound(const std::string& cell) {
  if (!named(cell)) return;
  std::string relative = Common::getCellPath(Common::medias, cell, ".mp3");
  if (relative.empty()) return;
  std::string path = Common::getPath(relative, Common::READ_PATH | Common::URL_PATH);
  if (!path.empty()) vorn::media::SoundManager::play(path);
}

void AlertStoryItem::applyModel(const std::string& cell) {
  if (!named(cell)) {
    // The model stays for a later row that only hides it.
    model_->setVisible(false);
    return;
  }
  model_->setVisible(true);
  // The cell reads gid:kind:label. With "12:1:idle" and the default modelFile(), tex/12_0.dbs
  // plays idle; with "12:2:walk" the movie path is built from walk_12_0. Kind 1 can do without a
  // label, kinds 2 and 3 show nothing without one.
  auto fields = Reply::split(cell, ':');
  std::int32_t gid = Reply::textToInt(fields[0]);
  std::int32_t kind = fields.size() > 1 ? Reply::textToInt(fields[1]) : 0;
  bool labelled = fields.size() > 2;
  action_ = labelled ? fields[2] : "";
  // The old model goes before the new asset is looked up, so a cell whose asset is not found
  // leaves the layer visible but empty.
  emptyModel();
  if (kind == 1) {
    auto entry = entryOf(modelFile(gid));
    if (!entry) return;
    auto girl = std::make_shared<ActionItem>();
    girl->setX(floorHalf(w_));
    girl->setY(h_);
    // The motion is the label in force when the model is ready, not when it was asked for.
    girl->addEventListener("complete",
                           guardedListener([this, weak = std::weak_ptr(girl)](platform::Event&) {
                             // Held weakly, since the girl holds this listener and a strong
                             // pointer would keep her alive through it.
                             auto shown = weak.lock();
                             if (shown && !action_.empty()) shown->play(action_);
                           }));
    model_->addChild(girl);
    girl->setSource(entry);
    return;
  }
  if ((kind != 2 && kind != 3) || !labelled) return;
  auto entry =
      entryOf(Common::getCellPath("tex/", action_ + "_" + std::to_string(gid) + "_0", ".dbs"));
  if (!entry) return;
  auto movie = std::make_shared<MovieItem>(entry, false);
  // Kind 2 is put at the bottom centre like the girl; kind 3 centres a 768 by 1136 frame, so a
  // stage 640 wide gives x = floor(-128 / 2) = -64.
  if (kind == 2) {
    movie->setX(floorHalf(w_));
    movie->setY(h_);
  } else {
    movie->setX(floorHalf(w_ - MOVIE_WIDTH));
    movie->setY(floorHalf(h_ - MOVIE_HEIGHT));
  }
  model_->addChild(movie);
}

void AlertStoryItem::applyNpc(const std::string& cell) {
  auto entry = named(cell) ? entryOf(Common::getCellPath("ui/npc/", cell, ".png")) : nullptr;
  npc_->setVisible(entry != nullptr);
  if (entry) npc_->setSource(entry);
}

void AlertStoryItem::applyPulse(const std::string& cell) {
  auto entry = named(cell) ? entryOf(Common::getCellPath("ui/gc/", cell, ".png")) : nullptr;
  gc_->setVisible(entry != nullptr);
  if (entry) gc_->setSource(entry);
}

void AlertStoryItem::centreBackground() {
  back_->setX(floorHalf(w_ - back_->width()));
  back_->setY(floorHalf(h_ - back_->height()));
}

void AlertStoryItem::standNpc() {
  double s = npcScale();
  npc_->setScaleX(s);
  npc_->setScaleY(s);
  // The scale is multiplied in by hand: a picture 400 wide at 0.85 on a stage 640 wide gives (640
  // - 340) / 2 = 150.
  npc_->setX(floorHalf(w_ - npc_->width() * s));
  npc_->setY(h_ - npc_->height() * s);
  npc_->setAlpha(npcAlpha());
}

void AlertStoryItem::startPulse() {
  double w = gc_->width();
  double h = gc_->height();
  double x = floorHalf(w_ - w * PULSE_SCALE);
  gc_->setScaleX(PULSE_SCALE);
  gc_->setScaleY(PULSE_SCALE);
  gc_->setX(x);
  gc_->setY(PULSE_TOP);
  // Its centre stays put while it shrinks and grows back.
  platform::TweenVars pulse;
  // For a picture 400 wide the shift in x is floor((340 - 280) / 2) = 30, half of what the width
  // loses.
  pulse.properties = {{"scaleX", PULSE_TO},
                      {"scaleY", PULSE_TO},
                      {"x", x + floorHalf(w * PULSE_SCALE - w * PULSE_TO)},
                      {"y", PULSE_TOP + floorHalf(h * PULSE_SCALE - h * PULSE_TO)}};
  pulse.yoyo = true;
  pulse.repeat = 1;
  platform::Tweener::to(gc_, PULSE_SECONDS, std::move(pulse));
}

void AlertStoryItem::dispose() {
  if (disposeed()) return;
  // Holds a reference so that letting go of the popup elsewhere cannot destroy it before this
  // method returns.
  auto hold = self();
  removeBox();
  if (gc_) platform::Tweener::killTweensOf(gc_);
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
