/*
 * Shows a job's icon and keeps its countdown running on the frame pump. update() loads the icon
 * and, with time left, joins ThreadManager; run() then asks the job's timer each frame, and at
 * zero swaps in the table's text and leaves the pump. shown_ mirrors the label's text, which
 * spares a layout on frames where nothing visible changed.
 */
#include "cc/vyx/velisse/item/main/ExpandItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "vorn/utils/ThreadManager.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* ZERO = "00:00:00";
constexpr double LABEL_X = 58;
constexpr double LABEL_Y = 130;

}  // namespace

// Label and icon are made here rather than in init, because setEntry may call update() before the
// item is built and update() uses both.
ExpandItem::ExpandItem() : label_(std::make_shared<Text>()), icon_(std::make_shared<Image>()) {
  setSize(WIDTH, HEIGHT);
  label_->setType(Text::TEXT_LABEL_CENTER);
  label_->setSize(30);
  label_->setColor(0xEB2332);
  label_->setBColor(0x751218);
  label_->setText(ZERO);
  // Placed once, by the size of the zero text; later texts keep this corner.
  label_->setX(LABEL_X - label_->width() / 2);
  label_->setY(LABEL_Y - label_->height() / 2);
  label_->setVisible(false);
  shown_ = ZERO;
}

void ExpandItem::init() {
  Item::init();
  setMouseEnabled(true);
  // Serves icons that finish loading later; update() itself centres one whose width is known at
  // once. An icon 80 wide lands at x 18.
  icon_->addEventListener("complete", guardedListener([this](platform::Event&) {
                            icon_->setX(static_cast<int>((WIDTH - icon_->width()) / 2));
                          }));
  addChild(icon_);
  addChild(label_);
  update();
}

void ExpandItem::setEntry(const data::JobDataPtr& value) {
  // Compared by pointer, so a change inside the same job needs a call of update().
  if (value == entry_) return;
  entry_ = value;
  update();
}

void ExpandItem::setData(const platform::Value& value) {
  Item::setData(value);
  setEntry(value.as<data::JobData>());
}

data::TimerDataPtr ExpandItem::time() const {
  return entry_ ? entry_->time() : nullptr;
}

void ExpandItem::update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) {
  if (!entry_) return;
  std::string tid = Common::getConfigValue("sys_job", std::to_string(entry_->id()), "icon_tid");
  icon_->setSource(utils::AssetFile(Common::getPath("ui/{lang}item/" + tid + ".png")));
  if (icon_->width() > 0) icon_->setX(static_cast<int>((WIDTH - icon_->width()) / 2));
  std::int32_t left = entry_->time()->time();
  if (left > 0) {
    vorn::utils::ThreadManager::add(std::dynamic_pointer_cast<vorn::utils::IRunnable>(self()));
    show(left);
  } else {
    // Only an update that finds no time left hides the label; a countdown that ends in run()
    // leaves its final text showing.
    label_->setVisible(false);
  }
}

void ExpandItem::show(std::int64_t left) {
  std::string text = Common::getTime(left);
  // The label is laid out again only when the second shown changes.
  if (text != shown_) {
    shown_ = text;
    label_->setText(text);
  }
  label_->setVisible(true);
}

void ExpandItem::run(int) {
  if (!entry_) return;
  std::int32_t left = entry_->time()->time();
  if (left > 0) {
    show(left);
    return;
  }
  // shown_ takes this text too, so a countdown started later differs from it and show() sets the
  // label again.
  shown_ = Common::getConfigValue("sys_job", "WORK_TIME_OUT", "value");
  label_->setText(shown_);
  vorn::utils::ThreadManager::remove(std::dynamic_pointer_cast<vorn::utils::IRunnable>(self()));
}

void ExpandItem::dispose() {
  if (disposeed()) return;
  // Keeps the item alive until the end of this method, even if the pump or the parent held the
  // last other reference.
  auto hold = self();
  vorn::utils::ThreadManager::remove(std::dynamic_pointer_cast<vorn::utils::IRunnable>(hold));
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
