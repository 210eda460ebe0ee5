/*
 * Shows the time left on a timer it observes. A notification with time left hands the widget to
 * ThreadManager, and run() then redraws the label until the time is up, when it takes itself off
 * and sends "time_complete". init() builds the label; show() draws nothing before that, but the
 * timer may already be set.
 */
#include "cc/vyx/velisse/item/kit/TimeItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "vorn/utils/ThreadManager.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double HEIGHT = 60;

// Without a colour the text keeps the one its format starts with.
TextPtr label(double size, std::optional<std::uint32_t> rgb, double x) {
  auto text = std::make_shared<Text>();
  text->setType(Text::TEXT_LABEL);
  text->setSize(size);
  if (rgb) text->setColor(*rgb);
  text->setX(x);
  return text;
}

// Call it after the text is set, because the height of a label follows its content: a height of 30
// gives y = 15.
void centreDown(Text& text) {
  text.setY((HEIGHT - text.height()) / 2);
}

}  // namespace

TimeItem::TimeItem(bool isRefresh)
    : TimeItem([isRefresh] {
        Look look;
        look.isRefresh = isRefresh;
        return look;
      }()) {}

TimeItem::TimeItem(Look look) : look_(std::move(look)) {
  setSize(look_.width, HEIGHT);
}

void TimeItem::init() {
  Item::init();
  if (look_.touches) {
    setMouseEnabled(true);
    setMouseChildren(true);
  }
  if (look_.background) addChild(PictureUtil::image("ui/{lang}item/time_back.png", false, 0, 5));
  if (!look_.caption.empty()) {
    auto caption = label(24, 0xFFFFFF, 30);
    caption->setText(look_.caption);
    centreDown(*caption);
    addChild(caption);
  }
  text_ = label(look_.textSize, look_.white ? std::optional<std::uint32_t>(0xFFFFFF) : std::nullopt,
                look_.textX);
  text_->setText(look_.bracketed ? "(00:00:00)" : "00:00:00");
  centreDown(*text_);
  addChild(text_);
  if (look_.isRefresh) {
    auto refresh = std::make_shared<Button>(PictureUtil::image("ui/item/refresh.png"));
    refresh->setX(230);
    refresh->addEventListener(
        "click", guardedListener([this](platform::Event&) { dispatchWithEvent("on_refresh"); }));
    addChild(refresh);
  }
}

void TimeItem::setTimer(const data::TimerDataPtr& timer) {
  // Setting the same timer again must not register the widget twice. With another timer, the old
  // one lets go first, so that only the current one notifies.
  if (timer == timer_) return;
  auto observer = std::dynamic_pointer_cast<vorn::utils::Observer>(self());
  if (timer_) timer_->remove(observer);
  timer_ = timer;
  if (timer_) timer_->add(observer);
}

void TimeItem::setData(const platform::Value& value) {
  setTimer(value.as<data::TimerData>());
}

std::string TimeItem::format(std::int32_t ms) const {
  return look_.bracketed ? "(" + Common::getTime(ms, "ms", "mm:ss") + ")"
                         : Common::getTime(ms, "ms", "hh:mm:ss");
}

void TimeItem::show(std::int32_t ms) {
  if (!text_) return;
  text_->setText(format(ms));
  // The label hides at zero and comes back with the next positive time.
  text_->setVisible(ms > 0);
}

void TimeItem::update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) {
  if (!timer_) return;
  std::int32_t left = timer_->time();
  if (left > 0) {
    vorn::utils::ThreadManager::add(std::dynamic_pointer_cast<vorn::utils::IRunnable>(self()));
    show(left);
  } else if (look_.completesOnNotify) {
    // With no time left the label is not touched here; only the event goes out, and only for looks
    // that ask for it.
    dispatchWithEvent("time_complete");
  }
}

void TimeItem::run(int) {
  // setTimer(nullptr) does not take the widget off ThreadManager, so a run can come without a
  // timer.
  if (!timer_) return;
  std::int32_t left = timer_->time();
  if (left <= 0) {
    show(0);
    // Comes before the event, so that a listener which restarts the timer and gets the widget
    // added again is not undone afterwards.
    vorn::utils::ThreadManager::remove(std::dynamic_pointer_cast<vorn::utils::IRunnable>(self()));
    dispatchWithEvent("time_complete");
  } else {
    show(left);
  }
}

void TimeItem::dispose() {
  if (disposeed()) return;
  // Keeps the widget alive while the timer and ThreadManager drop it; either might hold the last
  // reference.
  auto hold = self();
  setTimer(nullptr);
  vorn::utils::ThreadManager::remove(std::dynamic_pointer_cast<vorn::utils::IRunnable>(hold));
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
