/*
 * Makes a 55 px square and, in init, adds the loading movie at (28, 28), half the side rounded up.
 */
#include "cc/vyx/velisse/item/kit/Probar.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"

namespace cc::vyx::velisse::item {

Probar::Probar() {
  setSize(SIZE, SIZE);
}

void Probar::init() {
  AlertItem::init();
  movie_ = std::make_shared<MovieItem>(utils::AssetFile(Common::getPath(MOVIE)), true);
  movie_->setX(28);
  movie_->setY(28);
  addChild(movie_);
}

}  // namespace cc::vyx::velisse::item
