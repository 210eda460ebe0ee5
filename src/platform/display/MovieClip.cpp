#include "platform/display/MovieClip.h"

#include <algorithm>

#include "platform/core/MainLoop.h"

namespace platform {

MovieClip::MovieClip() : MovieClip(nullptr, {}) {}

MovieClip::MovieClip(std::shared_ptr<const MovieFile> movie, std::vector<BitmapDataPtr> pictures)
    : movie_(std::move(movie)), pictures_(std::move(pictures)) {
  // Registered on the clip itself, so the listener goes with the clip.
  ticker_ = makeListener([this](Event&) { onEnterFrame(); });
  place();
}

int MovieClip::totalFrames() const {
  return movie_ ? static_cast<int>(movie_->frames.size()) : 1;
}

std::string MovieClip::currentLabel() const {
  if (!movie_) return "";
  for (int frame = current_; frame >= 1; --frame) {
    const auto& label = movie_->frames[frame - 1].label;
    if (!label.empty()) return label;
  }
  return "";
}

int MovieClip::frameOf(const std::string& label) const {
  return movie_ ? movie_->frameOf(label) : 0;
}

void MovieClip::play() {
  // A clip set playing during a frame shows where it stands in that frame and moves from the
  // next one, so its first frame is drawn.
  if (!playing_) startedIn_ = MainLoop::instance().frameCount();
  playing_ = true;
  if (!ticking_) {
    ticking_ = true;
    addEventListener(Event::ENTER_FRAME, ticker_);
  }
}

void MovieClip::stop() {
  playing_ = false;
  if (ticking_) {
    ticking_ = false;
    removeEventListener(Event::ENTER_FRAME, ticker_);
  }
}

void MovieClip::gotoAndStop(int frame) {
  stop();
  arrive(clamp(frame));
}

void MovieClip::gotoAndStop(const std::string& label) {
  if (int frame = frameOf(label)) gotoAndStop(frame);
}

void MovieClip::gotoAndPlay(int frame) {
  // Playing first, so a call on the frame that stops the clip has the last word.
  play();
  arrive(clamp(frame));
}

void MovieClip::gotoAndPlay(const std::string& label) {
  if (int frame = frameOf(label)) gotoAndPlay(frame);
}

void MovieClip::nextFrame() {
  gotoAndStop(current_ + 1);
}

void MovieClip::prevFrame() {
  gotoAndStop(current_ - 1);
}

void MovieClip::addFrameScript(int frame, FrameScript call) {
  if (call)
    scripts_[frame] = std::move(call);
  else
    scripts_.erase(frame);
}

int MovieClip::clamp(int frame) const {
  return std::clamp(frame, 1, totalFrames());
}

void MovieClip::arrive(int frame) {
  if (frame == current_) return;
  current_ = frame;
  place();
  auto script = scripts_.find(frame);
  if (script == scripts_.end()) return;
  // A copy: the call may remove or replace itself.
  FrameScript call = script->second;
  call();
}

void MovieClip::place() {
  if (!movie_) return;
  const auto& placements = movie_->frames[current_ - 1].place;
  while (shown_.size() > placements.size()) {
    removeChild(shown_.back());
    shown_.pop_back();
  }
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const auto& p = placements[i];
    if (i == shown_.size()) {
      shown_.push_back(std::make_shared<Bitmap>());
      addChildAt(shown_.back(), static_cast<int>(i));
    }
    auto& bitmap = *shown_[i];
    const auto& picture = p.image < pictures_.size() ? pictures_[p.image] : nullptr;
    if (bitmap.bitmapData() != picture) bitmap.setBitmapData(picture);
    bitmap.setX(p.x);
    bitmap.setY(p.y);
    bitmap.setScaleX(p.scaleX);
    bitmap.setScaleY(p.scaleY);
    bitmap.setRotation(p.rotation);
    bitmap.setAlpha(p.alpha);
  }
}

void MovieClip::onEnterFrame() {
  if (!playing_ || totalFrames() <= 1 || startedIn_ == MainLoop::instance().frameCount()) return;
  arrive(current_ == totalFrames() ? 1 : current_ + 1);
}

}  // namespace platform
