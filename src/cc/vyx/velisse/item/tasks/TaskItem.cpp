/*
 * Builds one row of the task list from a task and its "sys_task" table row. The name and the
 * reward chips come from the table by the task's id, while the picture on the right comes from the
 * task's own state. Everything is read once in init, so a later change of the task shows only when
 * the list builds a new row.
 */
#include "cc/vyx/velisse/item/tasks/TaskItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/utils/AssetFile.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* BACKGROUND = "ui/{lang}item/item_box_2.png";
const platform::Rectangle BACKGROUND_CENTRE(30, 30, 140, 60);
constexpr double NAME_SIZE = 30;
constexpr std::uint32_t NAME_COLOR = 0xFFEBC5;
constexpr std::uint32_t OUTLINE = 0x4D4545;
constexpr double NAME_X = 20;
constexpr double NAME_Y = 10;
constexpr double CHIPS_X = 15;
constexpr double CHIPS_Y = 55;
constexpr double CHIP_GAP = 2;
// The state picture stands at x 445 - 170 = 275 and y (122 - 70) / 2 = 26.
constexpr double STATE_X = TaskItem::WIDTH - 170;
constexpr double STATE_Y = (TaskItem::HEIGHT - 70) / 2.0;
constexpr std::int32_t ROW_FLAGS = Common::CURRENCY_FLAG | Common::AP_FLAG | Common::GOODS_FLAG;

// Amounts of 0 or less get no chip, so a currency or energy the row does not grant takes no room.
void addAmount(std::vector<TaskItem::Chip>& chips, const std::string& icon, std::int32_t amount) {
  if (amount > 0) chips.push_back({icon, amount});
}

}  // namespace

TaskItem::TaskItem(data::TaskDataPtr data) : task_(std::move(data)) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

bool TaskItem::claimable(const data::TaskData& task) {
  // Both conditions are needed: a qualified task whose tstate is 1 is not claimable yet and its
  // row still leads to the plot.
  return task.state() == data::TaskData::TASK_QUALIFIED_STATE && task.tstate() == 2;
}

std::string TaskItem::statePicture(const data::TaskData& task) {
  if (claimable(task)) return FINISHED;
  // A shown task with tstate 1 gets UNFINISHED; with tstate 0 it falls through to GET, as does a
  // qualified task whose tstate is not 2.
  if (task.state() == data::TaskData::TASK_SHOW_STATE && task.tstate() != 0) return UNFINISHED;
  return GET;
}

std::vector<TaskItem::Chip> TaskItem::rewardChips(std::int32_t taskId) {
  std::vector<Chip> chips;
  auto reward =
      Common::getRewardData(Common::getConfigObject("sys_task", std::to_string(taskId)), ROW_FLAGS);
  if (!reward) return chips;
  // The type is also part of the icon's name: type 3 looks for "ui/icon/c_3.png". A currency the
  // reward lacks counts as 0 and is dropped.
  for (std::int32_t type = 1; type <= 5; ++type) {
    auto currency = reward->currencys()->getCurrency(type);
    addAmount(chips, "ui/icon/c_" + std::to_string(type) + ".png",
              currency ? currency->value() : 0);
  }
  addAmount(chips, "ui/icon/ap_1.png", reward->aps()->ap()->value());
  addAmount(chips, "ui/icon/ap_2.png", reward->aps()->aap()->value());
  addAmount(chips, "ui/icon/ap_3.png", reward->aps()->pap()->value());
  // Goods skip the amount check above: each prop that is not null gets a chip, whatever its count.
  for (const auto& prop : reward->props()->list())
    if (prop) chips.push_back({PictureUtil::propIcon(*prop), prop->count()});
  return chips;
}

void TaskItem::init() {
  Item::init();
  // The row takes the tap; nothing inside it does.
  setMouseEnabled(true);
  setMouseChildren(false);

  auto background = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(BACKGROUND)),
                                                 BACKGROUND_CENTRE);
  background->setWidth(WIDTH);
  background->setHeight(HEIGHT);
  addChild(background);

  // Without a task the row is looked up under id 0.
  std::int32_t id = task_ ? task_->id() : 0;
  name_ = std::make_shared<Text>();
  name_->setType(Text::TEXT_LABEL);
  name_->setSize(NAME_SIZE);
  name_->setColor(NAME_COLOR);
  name_->setBColor(OUTLINE);
  name_->setText(Common::getConfigValue("sys_task", std::to_string(id), "name"));
  name_->setX(NAME_X);
  name_->setY(NAME_Y);
  addChild(name_);

  double x = CHIPS_X;
  for (const auto& chip : rewardChips(id)) {
    auto item = std::make_shared<IconNumItem>();
    item->setIcon(chip.icon);
    item->setValue(chip.value);
    item->setX(x);
    item->setY(CHIPS_Y);
    addChild(item);
    chips_.push_back(item);
    // The width is read after icon and value are set. A first chip 60 wide puts the next one at 15
    // + 60 + 2 = 77.
    x += item->width() + CHIP_GAP;
  }

  statePath_ = task_ ? statePicture(*task_) : GET;
  state_ = PictureUtil::image(statePath_, false, STATE_X, STATE_Y);
  addChild(state_);
}

void TaskItem::dispose() {
  if (disposeed()) return;
  // Keeps the row alive until the method ends, should its parent hold the last other reference.
  auto hold = self();
  chips_.clear();
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
