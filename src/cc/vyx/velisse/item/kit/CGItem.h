#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/MovieItem.h"

namespace cc::vyx::velisse::item {

// The 492 x 388 frame of a result movie, which plays by itself once loaded. Its movie holder is
// built when the frame first reaches the stage.
class CGItem : public Item {
 public:
  static constexpr double WIDTH = 492;
  static constexpr double HEIGHT = 388;

  CGItem();
  std::string className() const override { return "cc.vyx.velisse.item::CGItem"; }

  // Null until the frame has reached the stage, and after dispose().
  const MovieItemPtr& cg() const { return cg_; }
  // Clears the frame, then, for a source that is not nothing, loads that movie, which plays
  // once loaded. A frame not on the stage yet remembers the source for its first showing.
  void setSource(MovieItem::Source source);

  void dispose() override;

 protected:
  void init() override;

 private:
  void holder(MovieItem::Source source);

  MovieItemPtr cg_;
  MovieItem::Source pending_;
};

using CGItemPtr = std::shared_ptr<CGItem>;

}  // namespace cc::vyx::velisse::item
