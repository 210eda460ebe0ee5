#pragma once

#include <memory>

#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/kit/GirlColumns.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/SlideItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/kit/TitleItem.h"

namespace cc::vyx::velisse::ui {

// What the three girl screens (the player's girl, the day's and top stars, another player's girl)
// build alike.
class GirlScreens {
 public:
  GirlScreens() = delete;

  static constexpr const char* BACKGROUND = "ui/scene/cj80.jpg";
  static constexpr double TITLE_Y = 8;
  static constexpr double TITLE_HEIGHT = 82;

  // The screen takes touches, then gets the background and, over it, a pager over the whole
  // screen, which it returns.
  static item::SlideItemPtr base(item::Item& screen);
  // The background, centred on the w x h stage each time its picture arrives.
  static item::ImagePtr background(double w, double h);
  // A horizontal pager over the whole stage, one stage-wide page each.
  static item::SlideItemPtr pager(double w, double h);
  // The page goes into the pager once the pager has arrived on the stage (at once for a pager
  // already there).
  static void addPage(const item::SlideItemPtr& pager, const platform::DisplayObjectPtr& page);
  // The title bar without a title of its own, centred at y 8.
  static item::TitleItemPtr titleBar(double w);
  // A white 30 px label at x, centred in the title bar's height.
  static item::TextPtr nameText(double x);
  // Every slot shows nothing.
  static void emptySlots(const item::GirlColumns& columns);
  // Each worn piece in the slot of its type, the later of two of one type winning; a piece of
  // another type (none without its table row) is left out. The slots are emptied first, so no
  // slot keeps a piece of a girl shown before.
  static void wear(const item::GirlColumns& columns, const data::GirlData& girl);
  // The slots show and take no taps, also after they first reach the stage.
  static void deafSlots(const item::GirlColumns& columns);
};

}  // namespace cc::vyx::velisse::ui
