/*
 * Shows a picture with a countdown label and drives the label from the frame pump. setValue notes
 * the clock and joins the pump, run subtracts the elapsed time from the stored value, and show
 * writes what is left. At zero run resets the label and leaves the pump before it dispatches, so a
 * listener can start a new countdown at once.
 */
#include "cc/vyx/velisse/item/main/PlayItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "vorn/utils/DateTimer.h"
#include "vorn/utils/ThreadManager.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* ZERO = "00:00:00";
constexpr double LABEL_X = 55;
constexpr double LABEL_Y = 125;

}  // namespace

PlayItem::PlayItem() : label_(std::make_shared<Text>()) {
  setSize(WIDTH, HEIGHT);
  label_->setType(Text::TEXT_LABEL_CENTER);
  label_->setSize(30);
  label_->setColor(0x000000);
  label_->setBColor(0xFFFFFF);
  label_->setText(ZERO);
  // Centres the label on x = 55: a label 120 wide starts at 55 - 60 = -5.
  label_->setX(LABEL_X - label_->width() / 2);
  label_->setY(LABEL_Y - label_->height() / 2);
  label_->setVisible(false);
  shown_ = ZERO;
}

void PlayItem::init() {
  Item::init();
  setMouseEnabled(true);
  picture_ = PictureUtil::image(PICTURE);
  addChild(picture_);
  addChild(label_);
}

void PlayItem::setValue(std::int32_t ms) {
  if (ms <= 0) return;
  value_ = ms;
  startedAt_ = vorn::utils::getTimer();
  vorn::utils::ThreadManager::add(std::dynamic_pointer_cast<vorn::utils::IRunnable>(self()));
  show(ms);
}

void PlayItem::show(std::int64_t left) {
  std::string text = Common::getTime(left);
  // Most frames change no shown second: the label is laid out only when its text changes.
  if (text != shown_) {
    shown_ = text;
    label_->setText(text);
  }
  label_->setVisible(true);
}

void PlayItem::run(int) {
  if (value_ <= 0) return;
  // The unsigned 32-bit difference stays right when the timer wraps: a start at 0xFFFFFF00 and a
  // reading of 0x100 give 512 ms.
  std::int64_t passed = static_cast<std::uint32_t>(vorn::utils::getTimer() - startedAt_);
  std::int64_t left = value_ - passed;
  if (left > 0) {
    show(left);
    return;
  }
  value_ = 0;
  // Cleared with the label, so the next countdown writes its first text even if it equals the last
  // one shown.
  shown_.clear();
  label_->setText("");
  label_->setVisible(false);
  vorn::utils::ThreadManager::remove(std::dynamic_pointer_cast<vorn::utils::IRunnable>(self()));
  // The screen may dispose this button while it hears of it; nothing is touched afterwards.
  dispatchWithEvent("time_complete");
}

void PlayItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  vorn::utils::ThreadManager::remove(std::dynamic_pointer_cast<vorn::utils::IRunnable>(hold));
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
