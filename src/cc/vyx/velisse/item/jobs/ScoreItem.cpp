#include "cc/vyx/velisse/item/jobs/ScoreItem.h"

#include <algorithm>
#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
constexpr std::int64_t OUTLINE_COLOR = 0x6A2C48;
// The card's own frame, so that it reads the same over any scene.
constexpr const char* CARD_FRAME = "ui/item/item_box_27.png";
const platform::Rectangle CARD_FRAME_CENTRE{20, 20, 160, 80};

TextPtr label(const char* type, double size, double width) {
  auto text = std::make_shared<Text>();
  text->setType(type);
  text->setWidth(width);
  text->setSize(size);
  text->setColor(TEXT_COLOR);
  text->setBColor(OUTLINE_COLOR);
  return text;
}

}  // namespace

ScoreItem::ScoreItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

bool ScoreItem::changes(const std::string& held, const std::string& value) {
  return !value.empty() && value != held;
}

void ScoreItem::setIcon(const std::string& value) {
  if (!changes(icon_, value)) return;
  icon_ = value;
  if (built_) drawIcon();
}

void ScoreItem::setSname(const std::string& value) {
  if (!changes(sname_, value)) return;
  sname_ = value;
  if (built_) drawName();
}

void ScoreItem::setValue(const std::string& value) {
  if (!changes(value_, value)) return;
  value_ = value;
  if (built_) drawValue();
}

void ScoreItem::init() {
  Item::init();
  auto frame = std::make_shared<Scale9Grid>(PictureUtil::asset(CARD_FRAME), CARD_FRAME_CENTRE);
  frame->setWidth(WIDTH);
  frame->setHeight(HEIGHT);
  addChild(frame);
  nameText_ = label(Text::TEXT_LABEL_CENTER, NAME_SIZE, NAME_WIDTH);
  nameText_->setX(PORTRAIT_X + PORTRAIT_SIDE / 2 - NAME_WIDTH / 2);
  nameText_->setY(NAME_Y);
  addChild(nameText_);
  valueText_ = label(Text::TEXT_LABEL, VALUE_SIZE, WIDTH);
  valueText_->setY(VALUE_Y);
  addChild(valueText_);
  built_ = true;
  drawIcon();
  drawName();
  drawValue();
}

void ScoreItem::drawIcon() {
  auto path = Common::getCellPath("ui/npc/", icon_, ".png");
  if (path.empty()) return;
  if (!portrait_) {
    portrait_ = std::make_shared<Image>();
    portrait_->setX(PORTRAIT_X);
    portrait_->setY(PORTRAIT_Y);
    addChildAt(portrait_, 1);
    std::weak_ptr<Image> weak = portrait_;
    PictureUtil::whenShown(portrait_, [weak] {
      if (auto picture = weak.lock()) PictureUtil::fitLongerSide(*picture, PORTRAIT_SIDE);
    });
  }
  portrait_->setSource(PictureUtil::asset(path, true));
}

void ScoreItem::drawName() {
  nameText_->setText(sname_);
  // Centred under the portrait by the width the text takes (the label sizes itself to its text,
  // so a centre given by a wider box would hang the name off the card's left edge); a name wider
  // than the room left of the portrait's centre starts at the card's edge.
  double centred = std::floor(PORTRAIT_X + PORTRAIT_SIDE / 2 - nameText_->width() / 2);
  nameText_->setX(std::max(0.0, centred));
}

void ScoreItem::drawValue() {
  valueText_->setText(value_);
  // Against the card's right edge, inside its frame, by the width the text takes.
  valueText_->setX(WIDTH - VALUE_MARGIN - valueText_->width());
}

}  // namespace cc::vyx::velisse::item
