/*
 * Copies a category's numbers when the tab is constructed and turns them into a picture and two
 * outlined labels in init(). The record itself is not kept, so later changes to it do not reach
 * the tab. The touch rectangle goes in first, with the picture and then the texts stacked above
 * it.
 */
#include "cc/vyx/velisse/item/jobs/WorkTypeItem.h"

#include "cc/vyx/velisse/item/jobs/WorkItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double LEVEL_Y = 70;
constexpr double PERCENT_Y = 108;
constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
constexpr std::uint32_t OUTLINE = 0x4D4545;

TextPtr label(double size, double y) {
  auto text = std::make_shared<Text>();
  text->setType(Text::TEXT_LABEL_CENTER);
  text->setSize(size);
  text->setColor(TEXT_COLOR);
  text->setBColor(OUTLINE);
  text->setY(y);
  return text;
}

}  // namespace

// A null record gives zeros: the tab then asks for work_0.png and reads "Lv0" and "0%".
WorkTypeItem::WorkTypeItem(int index, const data::JobDataPtr& data)
    : index_(index),
      id_(data ? data->id() : 0),
      type_(data ? data->type() : 0),
      level_(data ? data->value() : 0),
      percent_(data ? data->percent() : 0) {
  setSize(WIDTH, HEIGHT);
}

void WorkTypeItem::init() {
  Item::init();
  // The tab answers as a whole: its parts take no touches.
  setMouseEnabled(true);
  setMouseChildren(false);
  addChild(WorkItem::touchArea(WIDTH, HEIGHT));
  picture_ = PictureUtil::image("ui/{lang}item/work_" + std::to_string(type_) + ".png");
  addChild(picture_);

  levelText_ = label(28, LEVEL_Y);
  levelText_->setText("Lv" + std::to_string(level_));
  // Placed after the text is set, since the offset depends on its width: a label 60 wide starts at
  // (160 - 60) / 2 = 50.
  levelText_->setX((WIDTH - levelText_->width()) / 2);
  addChild(levelText_);

  percentText_ = label(24, PERCENT_Y);
  percentText_->setText(std::to_string(percent_) + "%");
  percentText_->setX((WIDTH - percentText_->width()) / 2);
  addChild(percentText_);
}

}  // namespace cc::vyx::velisse::item
