#pragma once

#include <climits>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/SlipsItem.h"

namespace cc::vyx::velisse::item {

// The talent leaderboard's list: a SlipsItem whose lines outside the window are not drawn. After
// every move of the lines (a drag, a glide step, a settle) each line is shown only while some of
// it lies inside the window, so a page of a hundred lines draws only the few in sight. The list
// owns its lines' visibility.
class TopsListItem : public SlipsItem {
 public:
  TopsListItem(unsigned direction, const platform::Rectangle& viewRect)
      : SlipsItem(direction, viewRect) {}

  std::string className() const override { return "cc.vyx.velisse.item::TopsListItem"; }

  // Shows the lines in the window and hides the others, for the position the lines have now.
  void cull();

  void run(int interval = 0) override;

 protected:
  void move(const platform::Point& point) override;
  void childAdded(const platform::DisplayObjectPtr& child) override;
};

using TopsListItemPtr = std::shared_ptr<TopsListItem>;

}  // namespace cc::vyx::velisse::item
