/*
 * Draws one place of the date chooser as a square card with a picture, stars and a name. init()
 * builds all of it once, from the date's id, its active flag and the "sys_date" table. After that
 * only setChecked() alters the look, by way of showGlow().
 */
#include "cc/vyx/velisse/item/dates/DateItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Shape.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double STAR_SCALE = 0.85;
constexpr double STAR_X = 4;
constexpr double STAR_HEIGHT = 34;
constexpr double NAME_Y = 8;
constexpr double NAME_SIZE = 20;
constexpr std::uint32_t NAME_COLOR = 0xFFFFFF;
constexpr std::uint32_t NAME_OUTLINE = 0x4D4545;

}  // namespace

DateItem::DateItem(data::DateDataPtr data) : date_(std::move(data)) {
  setSize(SIDE, SIDE);
}

std::string DateItem::cell(std::int32_t id, const char* column) {
  return Common::getConfigValue("sys_date", std::to_string(id), column);
}

void DateItem::init() {
  Item::init();
  // The card's whole square takes its taps, pictures or not.
  auto area = std::make_shared<platform::Shape>();
  // Alpha 0 keeps the square unseen while its shape still counts for hits. As the first child it
  // lies beneath the rest.
  area->graphics().beginFill(0x000000, 0);
  area->graphics().drawRect(0, 0, SIDE, SIDE);
  area->graphics().endFill();
  addChild(area);
  setMouseEnabled(true);

  // A null date is treated as id 0 and not active, so its picture, if there is one, is grey.
  std::int32_t id = date_ ? date_->id() : 0;
  bool active = date_ && date_->active();
  std::string path = Common::getCellPath("ui/icon/", cell(id, "icon_id"), ".png");
  if (!path.empty()) {
    picture_ = std::make_shared<Image>(utils::AssetFile(Common::getPath(path)));
    // Grey stays on the picture whatever the card's highlight does.
    Common::setColorGray(picture_, !active);
    addChild(picture_);
  }

  stars_ = std::make_shared<StarItem>("left");
  stars_->setScaleX(STAR_SCALE);
  stars_->setScaleY(STAR_SCALE);
  stars_->setX(STAR_X);
  // The height is scaled as well: 34 * 0.85 = 28.9, so the stars end at the card's bottom edge.
  stars_->setY(SIDE - STAR_HEIGHT * STAR_SCALE);
  stars_->setStar(data::Reply::textToInt(cell(id, "star")));
  addChild(stars_);

  std::string title = cell(id, "name");
  if (!title.empty()) {
    name_ = std::make_shared<Text>();
    name_->setType(Text::TEXT_LABEL_CENTER);
    name_->setSize(NAME_SIZE);
    name_->setBold(true);
    name_->setColor(NAME_COLOR);
    name_->setBColor(NAME_OUTLINE);
    name_->setText(title);
    // The width is read only after the font settings and the text are in place, since centring
    // depends on it.
    name_->setX((SIDE - name_->width()) / 2);
    name_->setY(NAME_Y);
    addChild(name_);
  }
}

void DateItem::setChecked(bool value) {
  // Setting the same state again does nothing, so redraws_ counts real changes only.
  if (value == checked_) return;
  checked_ = value;
  showGlow();
}

void DateItem::showGlow() {
  ++redraws_;
  if (checked_)
    setFilters(
        {std::make_shared<platform::GlowFilter>(GLOW_COLOR, 1, GLOW_BLUR, GLOW_BLUR, 2, 1, true)});
  else
    setFilters({});
}

}  // namespace cc::vyx::velisse::item
