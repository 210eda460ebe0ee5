#include "cc/vyx/velisse/ui/UpdateUI.h"

#include <cmath>

#include "cc/vyx/velisse/utils/UpdateUtil.h"

namespace cc::vyx::velisse::ui {

void UpdateUI::setProgress(std::int32_t value) {
  if (bar_) bar_->setPercent(value);
}

void UpdateUI::init() {
  StartUpScreen::init();
  addBackground();
  double w = stageWidth();
  double h = stageHeight();
  bar_ = std::make_shared<item::BarColorItem>(w, 14, BAR_COLOR, BAR_BACK);
  bar_->setY(h - 18);
  addChild(bar_);
  setProgress(1);
  tip_ = std::make_shared<item::Text>();
  tip_->setType(item::Text::TEXT_LABEL);
  tip_->setSize(14);
  tip_->setColor(0xFFFFFF);
  // The line lies over the bar's dark orange, where white alone does not read.
  tip_->setBColor(TIP_OUTLINE);
  tip_->setX(2);
  tip_->setY(h - 20);
  addChild(tip_);

  std::weak_ptr<UpdateUI> self = std::static_pointer_cast<UpdateUI>(shared_from_this());
  utils::UpdateUtil::onProgress = [self](const utils::UpdateReport& report) {
    auto screen = self.lock();
    if (!screen) return;
    if (!report.tip.empty()) screen->tip_->setText(report.tip);
    screen->setProgress(static_cast<std::int32_t>(std::trunc(report.value)));
  };
  // The update always ends by itself (it may end inside initUpdate, and the flow dispose this
  // screen there); it needs no wait of its own.
  armStep([] { flowOn(); }, false);
  utils::UpdateUtil::onComplete = [self] {
    if (auto screen = self.lock()) screen->go();
  };
  utils::UpdateUtil::initUpdate();
}

}  // namespace cc::vyx::velisse::ui
