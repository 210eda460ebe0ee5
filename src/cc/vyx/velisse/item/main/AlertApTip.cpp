/*
 * Builds a dialog that sets out what an energy purchase gives and costs. show() makes the tip and
 * passes it with its texts to AlertTip::prepare; init takes the texts from data() and the amounts
 * from ApAction's current offer, which it reads once, so a later change of the offer leaves the
 * chips as they are.
 */
#include "cc/vyx/velisse/item/main/AlertApTip.h"

#include "cc/vyx/velisse/action/ApAction.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TEXT_SIZE = 30;
constexpr std::uint32_t WHITE = 0xFFFFFF;

}  // namespace

std::shared_ptr<AlertApTip> AlertApTip::show(const std::string& text, const std::string& title,
                                             int state, const platform::Listener& closeHandler) {
  auto tip = std::make_shared<AlertApTip>(WIDTH, HEIGHT, state);
  AlertTip::prepare(*tip, text, title, closeHandler);
  return tip;
}

void AlertApTip::init() {
  AlertWinItem::init();
  title_ = std::make_shared<Text>();
  title_->setType(Text::TEXT_LABEL_CENTER);
  title_->setSize(TEXT_SIZE);
  title_->setColor(WHITE);
  title_->setY(15);
  addChild(title_);
  // The text goes in before the centring below, which measures it.
  title_->setText(AlertTip::textOf(data(), "title"));
  title_->setX((w_ - title_->width()) / 2);

  body_ = std::make_shared<Text>();
  body_->setType(Text::TEXT_AREA);
  body_->setWidth(350);
  body_->setHeight(75);
  body_->setSize(TEXT_SIZE);
  body_->setColor(WHITE);
  body_->setX(75);
  body_->setY(50);
  addChild(body_);
  body_->setText(AlertTip::textOf(data(), "text"));

  auto offer = action::ApAction::currentOffer();
  auto add = [this](const char* icon, const std::string& value) {
    auto chip = std::make_shared<IconItem>();
    chip->setIcon(icon);
    chip->setValue(value);
    // The count is taken before this chip is pushed: the first stands at y 100, the second at 160.
    chip->setY(100 + 60 * static_cast<double>(chips_.size()));
    addChild(chip);
    // Icon and value settle the chip's width, so it is centred last.
    chip->setX((w_ - chip->width()) / 2);
    chips_.push_back(chip);
  };
  // Counted as made: without energy the gold chip is the first.
  if (offer.ap > 0) add("ui/icon/ap_1.png", "+" + std::to_string(offer.ap));
  if (offer.gold > 0) add("ui/icon/c_2.png", "-" + std::to_string(offer.gold));
}

}  // namespace cc::vyx::velisse::item
