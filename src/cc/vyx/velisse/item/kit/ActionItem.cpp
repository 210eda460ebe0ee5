/*
 * Steps a labelled movie clip from the frame pump. setSource() hands the source to the resolver,
 * whose callbacks lead to show() or failed(). play() positions the clip and joins ThreadManager;
 * run() then turns elapsed time into calls of step(), where the label reached decides whether the
 * motion loops, jumps or ends through stop().
 */
#include "cc/vyx/velisse/item/kit/ActionItem.h"

#include <algorithm>

#include "vorn/utils/ThreadManager.h"

namespace cc::vyx::velisse::item {

ActionItem::ActionItem()
    : resolver_([this](const platform::MovieClipPtr& movie) { show(movie); },
                [this](platform::Event& error) { failed(error); }, false) {
  // From here on show() announces a loaded movie; during construction it stays silent.
  constructing_ = false;
}

void ActionItem::setSource(Source value) {
  if (value == source_) return;
  resolver_.cancel();
  source_ = std::move(value);
  // An empty source only abandons the load under way: a movie already shown stays in place.
  if (!std::holds_alternative<std::monostate>(source_)) resolver_.resolve(source_);
}

std::shared_ptr<vorn::utils::IRunnable> ActionItem::runnable() {
  return std::dynamic_pointer_cast<vorn::utils::IRunnable>(self());
}

void ActionItem::play(const std::string& label, bool jump) {
  jump_ = jump;
  label_ = label;
  // show() does not start the recorded motion, so play() has to be called again once the movie is
  // there.
  if (!movie_) return;
  int frame = movie_->frameOf(label);
  if (frame == 0) {
    // Owners take labels from tables unchecked: an unknown motion leaves the model standing.
    playing_ = false;
    if (auto self = runnable()) vorn::utils::ThreadManager::remove(self);
    return;
  }
  movie_->gotoAndStop(frame);
  playing_ = true;
  if (auto self = runnable()) vorn::utils::ThreadManager::add(self);
}

void ActionItem::stop() {
  if (!playing_) return;
  playing_ = false;
  if (auto self = runnable()) vorn::utils::ThreadManager::remove(self);
  dispatchWithEvent(FRAME_STOP);
}

std::string ActionItem::frameLabel() const {
  return movie_ ? movie_->currentLabel() : "";
}

void ActionItem::run(int interval) {
  if (!movie_ || !playing_ || movie_->currentLabel().empty()) return;
  // Keeps the item alive while listeners run, as one of them may drop the last reference to it.
  auto hold = self();
  // Integer division drops the remainder: 95 ms gives 3 steps, while 20 ms gives 0 and is raised
  // to 1.
  int steps = std::max(1, interval / FRAME_MS);
  for (int i = 0; i < steps; ++i) step();
  dispatchWithEvent(FRAME_RUN);
}

void ActionItem::step() {
  if (!movie_) return;
  if (movie_->currentFrame() < movie_->totalFrames()) movie_->nextFrame();
  std::string now = movie_->currentLabel();
  if (now.empty()) return endMotion();
  if (!jump_) {
    if (now != label_) endMotion();
    return;
  }
  // "#" is tested before "R" and "@", so "#Run" jumps to "Run" and does not loop. label_ takes the
  // new name, so the next step compares against the motion now playing.
  if (auto hash = now.find('#'); hash != std::string::npos) {
    std::string target = now;
    target.erase(hash, 1);
    if (target.empty()) return;
    label_ = target;
    if (int frame = movie_->frameOf(target)) movie_->gotoAndStop(frame);
  } else if (now.find('R') != std::string::npos) {
    if (int frame = movie_->frameOf(label_)) movie_->gotoAndStop(frame);
  } else if (now.find('@') != std::string::npos) {
    stop();
  } else if (now != label_) {
    endMotion();
  }
}

void ActionItem::endMotion() {
  movie_->prevFrame();
  stop();
}

void ActionItem::show(const platform::MovieClipPtr& movie) {
  auto hold = self();
  removeChildren();
  // The same clip resolved again is not stopped, only put back after removeChildren().
  if (movie_ && movie_ != movie) movie_->stop();
  movie_ = movie;
  addChild(movie_);
  if (!constructing_) dispatchWithEvent(platform::Event::COMPLETE);
}

void ActionItem::failed(platform::Event& error) {
  auto hold = self();
  auto event = error.clone();
  dispatchEvent(*event);
}

void ActionItem::dispose() {
  Item::dispose();
  playing_ = false;
  // Leaves the pump directly and not through stop(), so disposal sends no "frame_stop". An asset
  // entry held as the source is disposed along with the item.
  if (auto self = runnable()) vorn::utils::ThreadManager::remove(self);
  if (auto* entry = std::get_if<utils::AssetDataPtr>(&source_); entry && *entry)
    (*entry)->dispose();
  resolver_.cancel();
}

}  // namespace cc::vyx::velisse::item
