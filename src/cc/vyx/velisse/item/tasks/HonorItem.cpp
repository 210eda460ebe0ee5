/*
 * Builds an achievement's tile from its table row and marks it as finished or selected. init lays
 * out icon, stars and name from the row's cells; without an achievement the tile keeps its parts
 * but shows no icon source and an empty name. Being finished is shown on the icon and being
 * selected on the tile itself, so the two marks do not disturb each other.
 */
#include "cc/vyx/velisse/item/tasks/HonorItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/display/GlowFilter.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double NAME_SIZE = 20;
constexpr std::uint32_t NAME_COLOR = 0xFFFFFF;
constexpr std::uint32_t OUTLINE = 0x4D4545;
constexpr double NAME_Y = 2;
constexpr double ICON_SIDE = 100;
constexpr double ICON_Y = 28;
constexpr double STARS_WIDTH = 180;
constexpr double STARS_HEIGHT = 34;

}  // namespace

HonorItem::HonorItem(data::HonorDataPtr data) : honor_(std::move(data)) {
  setWidth(SIZE);
  setHeight(SIZE);
}

std::string HonorItem::cell(const data::HonorData& honor, const char* column) {
  return Common::getConfigValue("sys_achievement", std::to_string(honor.id()), column);
}

std::string HonorItem::iconPath(const data::HonorData& honor) {
  return Common::getCellPath("ui/icon/", cell(honor, "iconId"), ".png");
}

void HonorItem::init() {
  Item::init();
  setMouseEnabled(true);
  setMouseChildren(false);

  icon_ = std::make_shared<Image>();
  // The picture's size is known only once it has loaded. The listener is added before the source
  // is set, so the event cannot be missed; it centres the icon in a box 158 wide and 100 high,
  // starting at y 28.
  icon_->addEventListener("complete", guardedListener([this](platform::Event&) {
                            PictureUtil::centreIn(*icon_, icon_->width(), icon_->height(), 0,
                                                  ICON_Y, SIZE, ICON_SIDE);
                          }));
  addChild(icon_);
  if (honor_) {
    auto path = iconPath(*honor_);
    if (!path.empty()) icon_->setSource(PictureUtil::asset(path));
    // Grey until finished, opacity kept.
    Common::setColorGray(icon_, !honor_->finished());
  }

  stars_ = std::make_shared<StarItem>();
  stars_->setScaleX(STAR_SCALE);
  stars_->setScaleY(STAR_SCALE);
  // Scaled by 0.85 the stars measure 153 by 28.9, which puts them at x 2.5 and y 127.1, right
  // under the icon's box.
  stars_->setX((SIZE - STARS_WIDTH * STAR_SCALE) / 2);
  stars_->setY(SIZE - STARS_HEIGHT * STAR_SCALE - 2);
  if (honor_) stars_->setStar(data::Reply::textToInt(cell(*honor_, "star")));
  addChild(stars_);

  name_ = std::make_shared<Text>();
  name_->setType(Text::TEXT_LABEL_CENTER);
  name_->setSize(NAME_SIZE);
  name_->setBold(true);
  name_->setColor(NAME_COLOR);
  name_->setBColor(OUTLINE);
  name_->setText(honor_ ? cell(*honor_, "name") : "");
  // Centred after the text is set, because the width depends on it.
  name_->setX((SIZE - name_->width()) / 2);
  name_->setY(NAME_Y);
  addChild(name_);

  drawGlow();
}

void HonorItem::setChecked(bool value) {
  if (checked_ == value) return;
  checked_ = value;
  drawGlow();
}

void HonorItem::drawGlow() {
  if (checked_) {
    setFilters(
        {std::make_shared<platform::GlowFilter>(GLOW_COLOR, 1, GLOW_BLUR, GLOW_BLUR, 2, 1, true)});
  } else {
    // Setting the list replaces it whole, so another filter put on the tile would be lost at the
    // next change of selection.
    setFilters({});
  }
}

void HonorItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
