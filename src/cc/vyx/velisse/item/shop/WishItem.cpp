/*
 * Shows a wish box and plays its opening. init builds the page, and placeMovie fits the movie in
 * once its clip exists, be that during init or at the later "complete" event. play hooks a script
 * to the clip's last frame, which calls reachedEnd; zoon cuts the opening short and rewinds. They
 * share hooked_, the frame that carries the script, or 0 when no opening is under way.
 */
#include "cc/vyx/velisse/item/shop/WishItem.h"

#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/Shape.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr std::uint32_t STRIP_ALPHA = 0x9F;
constexpr double STRIP_Y = WishItem::HEIGHT - WishItem::STRIP_HEIGHT;
constexpr double CHIP_Y = STRIP_Y + 2;
constexpr double CAPTION_WIDTH = 380;
constexpr double CAPTION_HEIGHT = 80;
constexpr double CAPTION_Y = STRIP_Y + 58;
constexpr double CAPTION_SIZE = 20;

}  // namespace

WishItem::WishItem(data::WishDataPtr data, int index) : wish_(std::move(data)), index_(index) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
  // Missing data is replaced by a default object, so init can read the price without a null check.
  if (!wish_) wish_ = std::make_shared<data::WishData>();
}

// Boxes 0 to 3 alternate between movies 0 and 1; box 4 takes movie 2, box 5 movie 3.
int WishItem::movieNumber(int index) {
  return index > 3 ? index - 2 : index % 2;
}

std::string WishItem::moviePath(int index) {
  return "ui/box_" + std::to_string(movieNumber(index)) + ".dbs";
}

void WishItem::init() {
  Item::init();
  setMouseEnabled(true);
  movie_ = std::make_shared<MovieItem>(
      MovieItem::Source(utils::AssetFile(Common::getPath(moviePath(index_)))));
  movie_->addEventListener("complete", guardedListener([this](platform::Event&) { placeMovie(); }));
  addChild(movie_);

  auto strip = std::make_shared<platform::Shape>();
  strip->graphics().beginFill(0x000000, STRIP_ALPHA / 255.0);
  strip->graphics().drawRect(0, STRIP_Y, WIDTH, STRIP_HEIGHT);
  strip->graphics().endFill();
  addChild(strip);

  const auto& price = wish_->currency();
  cost_ = std::make_shared<IconItem>();
  // A currency outside 1 to 5 shows its price without an icon.
  if (auto icon = Common::getContestIconPath(price->type())) cost_->setIcon(*icon);
  cost_->setValue("-" + std::to_string(price->value()));
  cost_->setY(CHIP_Y);
  addChild(cost_);
  // Centred after the icon and value are set, because both count towards the width.
  cost_->setX(std::trunc((WIDTH - cost_->width()) / 2));

  caption_ = std::make_shared<Text>();
  caption_->setType(Text::TEXT_AREA_CENTER);
  caption_->setWidth(CAPTION_WIDTH);
  caption_->setHeight(CAPTION_HEIGHT);
  caption_->setSize(CAPTION_SIZE);
  caption_->setColor(0xFFFFFF);
  caption_->setX((WIDTH - CAPTION_WIDTH) / 2);
  caption_->setY(CAPTION_Y);
  caption_->setText(Common::getConfigValue("ui", "WISH_BOX" + std::to_string(index_), "value"));
  addChild(caption_);
  // Covers a clip that is already there by now; without one this does nothing and the listener
  // places it later.
  placeMovie();
}

void WishItem::placeMovie() {
  const auto& clip = movie_ ? movie_->clip() : nullptr;
  if (!clip) return;
  movie_->setScaleX(MOVIE_SCALE);
  movie_->setScaleY(MOVIE_SCALE);
  movie_->setX(std::trunc((WIDTH - movie_->width()) / 2));
  // Centres the movie in the 500 above the strip: a height of 301 gives 99.5, cut to 99.
  movie_->setY(std::trunc((STRIP_Y - movie_->height()) / 2));
  // A movie that is placed while it opens must not be thrown back to its first frame.
  if (hooked_ == 0) clip->gotoAndStop(1);
}

void WishItem::play() {
  // A hook left by an earlier play is removed first, so that the clip carries one at most.
  dropHook();
  const auto& clip = movie_ ? movie_->clip() : nullptr;
  if (!clip || clip->totalFrames() <= 1) {
    finished_ = true;
    return;
  }
  finished_ = false;
  hooked_ = clip->totalFrames();
  // The box owns the movie, so a strong pointer in the clip's script would form a cycle and keep
  // both alive.
  std::weak_ptr<WishItem> weak = std::static_pointer_cast<WishItem>(self());
  clip->addFrameScript(hooked_, [weak] {
    if (auto box = weak.lock()) box->reachedEnd();
  });
  // A clip already standing on its last frame starts over; one stopped midway plays on from there.
  if (clip->currentFrame() >= hooked_) clip->gotoAndStop(1);
  clip->play();
}

void WishItem::reachedEnd() {
  dropHook();
  if (const auto& clip = movie_ ? movie_->clip() : nullptr) clip->stop();
  finished_ = true;
}

void WishItem::dropHook() {
  const auto& clip = movie_ ? movie_->clip() : nullptr;
  if (clip && hooked_ > 0) clip->addFrameScript(hooked_, {});
  hooked_ = 0;
}

void WishItem::zoon() {
  // Rewinding a box that is still opening ends its opening: nothing waits on it for ever.
  if (hooked_ > 0) finished_ = true;
  dropHook();
  if (const auto& clip = movie_ ? movie_->clip() : nullptr) clip->gotoAndStop(1);
}

}  // namespace cc::vyx::velisse::item
