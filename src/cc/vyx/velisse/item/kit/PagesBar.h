#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// The dots under a paged slider: the page shown is a disc of radius 8, its neighbours 6, the
// others 5. Drawn at once on every change, on or off the stage.
class PagesBar : public Item {
 public:
  explicit PagesBar(int count, int index = 0, std::vector<std::uint32_t> backColors = {},
                    std::uint32_t currentColor = 0xFFFFFF, int spacing = 20);

  std::string className() const override { return "cc.vyx.velisse.item::PagesBar"; }

  int count() const { return count_; }
  // Also the width (count x spacing - 16). A count at or below the index moves the index to the
  // last page (0 for none), so some dot stays current.
  void setCount(int value);
  int index() const { return index_; }
  // Kept as given: an index outside the pages leaves every dot small.
  void setIndex(int value);
  int spacing() const { return spacing_; }
  void setSpacing(int value);

 private:
  void draw();

  int count_ = 0;
  int index_ = 0;
  std::vector<std::uint32_t> backColors_;
  std::uint32_t currentColor_;
  int spacing_;
};

using PagesBarPtr = std::shared_ptr<PagesBar>;

}  // namespace cc::vyx::velisse::item
