/*
 * Builds a dialog with a title, a text and one chip that shows a price as an amount taken away.
 * show() stores the price in the tip and passes it to AlertTip::prepare; init lays the parts out
 * from data() and gold_, centring them on the width given to the constructor.
 */
#include "cc/vyx/velisse/item/main/AlertVipTip.h"

#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "vorn/utils/getNumberToString.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TEXT_SIZE = 30;
constexpr double TITLE_TOP = 30;
constexpr double BODY_WIDTH = 350;
constexpr double BODY_HEIGHT = 75;
constexpr double BODY_Y = 90;
constexpr double CHIP_Y = 180;
// Light, as every dialog's texts on the dark frame.
constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;

}  // namespace

std::shared_ptr<AlertVipTip> AlertVipTip::show(const std::string& text, const std::string& title,
                                               int state, const platform::Listener& closeHandler,
                                               int gold) {
  auto tip = std::make_shared<AlertVipTip>(WIDTH, HEIGHT, state);
  // Must be in place before the dialog is built, because init reads it once and does not follow
  // later changes.
  tip->gold_ = gold;
  AlertTip::prepare(*tip, text, title, closeHandler);
  return tip;
}

void AlertVipTip::init() {
  AlertWinItem::init();
  title_ = std::make_shared<Text>();
  title_->setType(Text::TEXT_LABEL_CENTER);
  title_->setSize(TEXT_SIZE);
  title_->setColor(TEXT_COLOR);
  title_->setY(TITLE_TOP);
  addChild(title_);
  title_->setText(AlertTip::textOf(data(), "title"));
  title_->setX((w_ - title_->width()) / 2);

  body_ = std::make_shared<Text>();
  body_->setType(Text::TEXT_AREA);
  body_->setWidth(BODY_WIDTH);
  body_->setHeight(BODY_HEIGHT);
  body_->setSize(TEXT_SIZE);
  body_->setColor(TEXT_COLOR);
  // In a tip 500 wide this gives x 75.
  body_->setX((w_ - BODY_WIDTH) / 2);
  body_->setY(BODY_Y);
  addChild(body_);
  body_->setText(AlertTip::textOf(data(), "text"));

  chip_ = std::make_shared<IconItem>();
  chip_->setIcon("ui/icon/c_2.png");
  // Negated because the gold is spent: the default price of 300 is formatted from -300.
  chip_->setValue(vorn::utils::getNumberToString(-gold_, 1));
  chip_->setY(CHIP_Y);
  addChild(chip_);
  chip_->setX((w_ - chip_->width()) / 2);
}

}  // namespace cc::vyx::velisse::item
