/*
 * Lists the role's tasks on sliding pages and carries a claim through from the tap to the booked
 * reward. The popup observes the role's task list: a list reply is parsed into it, the observers
 * are told, and update builds the rows again. A tap stores its task as the current one before
 * anything is sent, because the claim reply is booked on whatever task is current when it arrives.
 * After a claim the list is asked for again, which leads back to the same rebuild.
 */
#include "cc/vyx/velisse/item/tasks/AlertTaskItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/TaskAction.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/data/PropListData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/utils/AdUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "vorn/media/SoundManager.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse::item {

namespace {

using data::Json;
using data::Reply;

constexpr const char* FRAME = "ui/item/item_back_9.png";
const platform::Rectangle FRAME_CENTRE(40, 40, 220, 120);
constexpr const char* TITLE = "ui/{lang}button/task_tt_1.png";
constexpr double TITLE_Y = 20;
constexpr double SLIDER_X = (AlertTaskItem::WIDTH - AlertTaskItem::PAGE) / 2.0;
constexpr double SLIDER_Y = 105;
// The parts stack downwards: the slider at 105, the dots at 105 + 397 + 15 = 517, the tip line at
// 557.
constexpr double DOTS_Y = SLIDER_Y + AlertTaskItem::PAGE_HEIGHT + 15;
constexpr double TIP_Y = DOTS_Y + 40;
constexpr double TIP_SIZE = 22;
constexpr std::uint32_t TIP_COLOR = 0xFFEBC5;
constexpr std::uint32_t OUTLINE = 0x4D4545;
constexpr double CLOSE_INSET = 92;

const std::shared_ptr<data::RoleData>& role() {
  return data::UserData::getInstance()->role();
}

std::string uiText(const char* id) {
  return Common::getConfigValue("ui", id, "value");
}

}  // namespace

AlertTaskItem::AlertTaskItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

int AlertTaskItem::pagesFor(int n) {
  if (n <= 0) return 0;
  // Seven rows give 7 / 3 = 2 full pages and one for the row left over, so 3; six rows give 2.
  return n / PER_PAGE + (n % PER_PAGE != 0 ? 1 : 0);
}

void AlertTaskItem::init() {
  AlertItem::init();
  setMouseChildren(true);
  auto frame = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(FRAME)), FRAME_CENTRE);
  frame->setWidth(WIDTH);
  frame->setHeight(HEIGHT);
  addChild(frame);

  auto title = PictureUtil::image(TITLE, false, 0, TITLE_Y);
  // The title is centred once it is shown, when its width can be read. The callback holds the
  // picture weakly, so it does not keep the picture alive.
  PictureUtil::whenShown(title, [t = std::weak_ptr<Image>(title)] {
    if (auto p = t.lock()) p->setX(static_cast<int>((WIDTH - p->width()) / 2));
  });
  addChild(title);

  paged_ = PagedSlider(*this, WIDTH, {0, 0, PAGE, PAGE_HEIGHT}, SLIDER_X, SLIDER_Y, DOTS_Y);

  tip_ = std::make_shared<Text>();
  tip_->setType(Text::TEXT_LABEL_CENTER);
  tip_->setSize(TIP_SIZE);
  tip_->setColor(TIP_COLOR);
  tip_->setBColor(OUTLINE);
  tip_->setText(uiText("TASK_TIP1"));
  tip_->setX((WIDTH - tip_->width()) / 2);
  tip_->setY(TIP_Y);
  tip_->setMouseEnabled(false);
  addChild(tip_);

  close_ = std::make_shared<Button>(PictureUtil::image("ui/button/close_1.png"));
  close_->setX(WIDTH - CLOSE_INSET);
  close_->addEventListener(
      platform::MouseEvent::CLICK,
      platform::makeListener([](platform::Event&) { Navigator::flow(Navigator::CMD_BACK); }));
  addChild(close_);

  // Registered before the list is asked for, so the reply's notification finds this popup among
  // the observers. dispose takes it off again.
  if (const auto& r = role())
    r->tasks()->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));
  sendList();
}

void AlertTaskItem::sendList() {
  const auto& r = role();
  // The request carries the id of the first girl, so an empty list or a null first entry sends
  // nothing.
  if (!r || r->girls()->list().empty() || !r->girls()->list().front()) return;
  Command::send(Command::TASK_KEY, {{"gfId", platform::Value(r->girls()->list().front()->id())}});
}

void AlertTaskItem::readDatas(int cmd, const platform::Value& data) {
  auto reply = data.toJson();
  const auto& r = role();
  if (!r) return;
  if (cmd == Command::SHOW_TASKS_KEY) {
    claimed(data, reply);
  } else if (Reply::present(reply, "list")) {
    // The list is filled before the observers are told, since update reads the rows straight from
    // it.
    r->tasks()->parse(reply);
    r->tasks()->notifyObservers();
  }
}

void AlertTaskItem::update(const std::shared_ptr<vorn::utils::Observable>& observable,
                           const platform::Value&) {
  const auto& r = role();
  // The slider is missing once dispose has reset paged_, and a notification arriving then must not
  // build rows.
  if (!r || observable != r->tasks() || !paged_.slider()) return;
  rebuild();
}

void AlertTaskItem::rebuild() {
  const auto& slider = paged_.slider();
  slider->removeChildren();
  rows_.clear();
  bool skipped = false;
  int n = 0;
  for (const auto& task : role()->tasks()->list()) {
    if (!task) continue;
    // A task without a "sys_task" row has no name or reward to show. It is left out without
    // advancing n, so the rows after it close the gap.
    if (!Common::getConfigObject("sys_task", std::to_string(task->id()))) {
      skipped = true;
      continue;
    }
    auto row = std::make_shared<TaskItem>(task);
    // The fifth row has n = 4: page 4 / 3 = 1 puts it at x 450, and place 4 % 3 = 1 puts it at y 5
    // + 132 = 137.
    row->setX(static_cast<double>(n / PER_PAGE) * PAGE);
    row->setY(FIRST_ROW_Y + static_cast<double>(n % PER_PAGE) * ROW_STEP);
    // The listener holds the task weakly and calls a static method, so it keeps neither the task
    // nor the popup alive.
    std::weak_ptr<data::TaskData> weak = task;
    row->addEventListener(platform::MouseEvent::CLICK,
                          platform::makeListener([weak](platform::Event&) {
                            if (auto t = weak.lock()) tapped(t);
                          }));
    slider->addChild(row);
    rows_.push_back(row);
    ++n;
  }
  // One message stands for all the tasks left out, however many there were.
  if (skipped) {
    auto box = AlertTip::show(Common::getConfigValue("error", "4", "value"), uiText("TIP"), 2);
    Navigator::pop(box, true, vorn::ui::AlignMode::CENTER);
  }
  paged_.setCount(pagesFor(n));
}

void AlertTaskItem::tapped(const data::TaskDataPtr& task) {
  const auto& r = role();
  if (!r || !task) return;
  // Set before either branch: claimed takes the task to book from here when the reply comes.
  r->tasks()->setTask(task);
  if (TaskItem::claimable(*task)) {
    Command::send(Command::SHOW_TASKS_KEY, {{"tId", platform::Value(task->id())}});
  } else {
    Navigator::flow(Navigator::GAME_TASKING);
  }
}

void AlertTaskItem::claimed(const platform::Value& data, const Json& reply) {
  const auto& r = role();
  vorn::media::SoundManager::play(Common::getPath("media/renwu.mp3", 5));
  const auto& tasks = r->tasks();
  tasks->parse(reply);
  // Held in a local of its own, because the list drops the task and clears the current one further
  // down while it is still needed.
  auto task = tasks->task();
  if (!task) return;
  const auto& bag = r->bag();
  bag->addCurrency(*task->reward()->currencys());
  bag->addPropList(*task->reward()->props());

  // The claim brings a girl only when "active_gf" is an object; otherwise this whole part is
  // passed over.
  if (const Json* girl = Reply::get(reply, "active_gf"); girl && girl->is_object()) {
    auto joined = std::make_shared<data::GirlData>();
    joined->parse(*girl);
    r->girls()->addGirl(joined);
    // Her pieces go into the bag even when she was there already.
    if (const Json* equip = Reply::get(*girl, "equip"); equip && equip->is_array()) {
      data::PropListData pieces;
      pieces.parse(*equip);
      bag->addPropList(pieces);
    }
  }

  std::int32_t level =
      Reply::textToInt(Common::getConfigValue("sys_task", std::to_string(task->id()), "fun_key"));
  // Held unsigned: a level of -1 from the server stays above every table level.
  if (level > 0 && static_cast<std::uint32_t>(level) > r->fun()->key()) {
    r->fun()->setKey(static_cast<std::uint32_t>(level));
    r->fun()->notify();
    if (static_cast<std::uint32_t>(level) >= AD_LEVEL) utils::AdUtil::request();
  }

  if (const Json* jobs = Reply::get(reply, "job_list"); jobs && jobs->is_object())
    r->job()->parse(*jobs);
  // Dropped before the save, so the role file is written without the claimed task.
  tasks->delTask(*task);
  Common::saveData();
  // The presentation reads the current task as it starts.
  std::make_shared<action::TaskAction>()->readDatas(Command::SHOW_TASKS_KEY, data);
  tasks->setTask(nullptr);
  sendList();
}

void AlertTaskItem::dispose() {
  if (disposeed()) return;
  // Leaving the observers and the display list may release the last outside references; this one
  // keeps the object alive until the method ends.
  auto hold = self();
  if (const auto& r = role())
    r->tasks()->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(hold));
  rows_.clear();
  paged_ = PagedSlider();
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
