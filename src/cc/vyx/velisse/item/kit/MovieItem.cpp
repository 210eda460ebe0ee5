/*
 * Shows the movie a MovieSource finds for the current source. setSource() hands the value to
 * `resolver_`, which calls show() at once or after a load, or failed() when the load fails.
 */
#include "cc/vyx/velisse/item/kit/MovieItem.h"

namespace cc::vyx::velisse::item {

MovieItem::MovieItem(Source source, bool isPlay)
    : isPlay_(isPlay),
      resolver_([this](const platform::MovieClipPtr& movie) { show(movie); },
                [this](platform::Event& error) { failed(error); }, true) {
  setSource(std::move(source));
  constructing_ = false;
}

void MovieItem::setSource(Source value) {
  if (value == source_) return;
  // The outgoing entry is released while `source_` still holds it; the next lines overwrite it.
  if (auto* entry = std::get_if<utils::AssetDataPtr>(&source_); entry && *entry)
    (*entry)->dispose();
  resolver_.cancel();
  source_ = std::move(value);
  if (!std::holds_alternative<std::monostate>(source_)) resolver_.resolve(source_);
}

void MovieItem::show(const platform::MovieClipPtr& movie) {
  auto hold = self();
  removeChildren();
  // The same movie may be shown again, so only a different one is stopped.
  if (clip_ && clip_ != movie) clip_->stop();
  clip_ = movie;
  if (isPlay_) clip_->play();
  addChild(clip_);
  // Nobody can listen to an object still being constructed.
  if (!constructing_) dispatchWithEvent(platform::Event::COMPLETE);
}

void MovieItem::failed(platform::Event& error) {
  auto hold = self();
  // Listeners get a copy, so the loader's own event is not dispatched a second time.
  auto event = error.clone();
  dispatchEvent(*event);
}

void MovieItem::dispose() {
  Item::dispose();
  setSource({});
  if (clip_) clip_->stop();
  clip_.reset();
  resolver_.cancel();
}

}  // namespace cc::vyx::velisse::item
