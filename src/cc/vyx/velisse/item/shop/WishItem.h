#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/WishData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/MovieItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// One wish box, a page of the wish popup: the box's movie standing on its first frame, its
// price on a dark strip at the bottom and its caption. The page takes taps as a whole.
class WishItem : public Item {
 public:
  static constexpr int WIDTH = 400;
  static constexpr int HEIGHT = 600;
  static constexpr int STRIP_HEIGHT = 100;
  static constexpr double MOVIE_SCALE = 0.85;

  WishItem(data::WishDataPtr data, int index);
  std::string className() const override { return "cc.vyx.velisse.item::WishItem"; }

  // The movie of box `index`: k = index - 2 above 3, else index mod 2.
  static int movieNumber(int index);
  static std::string moviePath(int index);

  // Plays the box open: finished once the movie reaches its last frame, where it stops. A box
  // whose movie has not loaded, or has a single frame, is finished at once, so nothing waits
  // on it for ever.
  void play();
  // Back to the first frame, stopped. A play under way counts as finished.
  void zoon();
  bool getFinished() const { return finished_; }

  const data::WishDataPtr& wish() const { return wish_; }
  int index() const { return index_; }
  const MovieItemPtr& movie() const { return movie_; }
  const IconItemPtr& costChip() const { return cost_; }
  const TextPtr& caption() const { return caption_; }

 protected:
  void init() override;

 private:
  void placeMovie();
  void reachedEnd();
  void dropHook();

  data::WishDataPtr wish_;
  int index_;
  bool finished_ = false;
  int hooked_ = 0;
  MovieItemPtr movie_;
  IconItemPtr cost_;
  TextPtr caption_;
};

using WishItemPtr = std::shared_ptr<WishItem>;

}  // namespace cc::vyx::velisse::item
