/*
 * Builds a title bar out of two independent bits of the state: the framed title and the close
 * button. The title is kept in an optional string apart from its label, so it may be set before
 * init, which then lays it out through showTitle; later changes reach the label directly.
 */
#include "cc/vyx/velisse/item/kit/TitleItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/INavigator.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double HEIGHT = 82;
constexpr double BAR_Y = 8;
constexpr double BAR_HEIGHT = 62;
constexpr double CLOSE_FROM_RIGHT = 85;

}  // namespace

TitleItem::TitleItem(std::optional<std::string> title, int state)
    : title_(std::move(title)), state_(state) {
  setSize(PictureUtil::stageWidth() - 20, HEIGHT);
}

void TitleItem::init() {
  Item::init();
  setMouseEnabled(true);
  setMouseChildren(true);
  double w = width();
  if (titleed()) {
    bar_ = std::make_shared<Scale9Grid>(PictureUtil::asset("ui/item/bar_back_1.png", true),
                                        platform::Rectangle{20, 20, 588, 22});
    bar_->setWidth(w);
    bar_->setHeight(BAR_HEIGHT);
    bar_->setY(BAR_Y);
    addChild(bar_);
    text_ = std::make_shared<Text>();
    text_->setType(Text::TEXT_LABEL_CENTER);
    text_->setSize(30);
    text_->setColor(0xFFFFFF);
    addChild(text_);
    showTitle();
  }
  if (closeed()) {
    close_ = std::make_shared<Button>(PictureUtil::image("ui/button/close.png"));
    close_->setX(w - CLOSE_FROM_RIGHT);
    // The navigator is looked up at each click, so one installed after the bar was built is still
    // found.
    close_->addEventListener("click", platform::makeListener([](platform::Event&) {
                               if (auto navigator = Command::navigator())
                                 navigator->flow(INavigator::CMD_BACK);
                             }));
    addChild(close_);
  }
}

void TitleItem::setTitle(const std::string& title) {
  if (title_ == title) return;
  title_ = title;
  showTitle();
}

void TitleItem::showTitle() {
  // There is no label before init, nor without the TITLE bit; the string is kept all the same.
  if (!text_ || !title_) return;
  text_->setText(*title_);
  // Measured after setText, as the width follows the text: 200 wide in a 620 bar starts at x 210.
  text_->setX((width() - text_->width()) / 2);
  text_->setY((HEIGHT - text_->height()) / 2);
}

}  // namespace cc::vyx::velisse::item
