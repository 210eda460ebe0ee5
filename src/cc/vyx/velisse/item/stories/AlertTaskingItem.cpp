/*
 * Plays a task's plot in numbered stages over a black backdrop, using the base's layers, rows and
 * box. nextStage() and beginStage() call each other until a stage has a row to show; taps then
 * reach advance(), which shows the next row, opens the naming prompt or ends the stage. Stage 3 is
 * the ending: the TUTORIAL task is claimed through a command, another goes straight back. naming_,
 * claiming_ and retrying_ mark which reply or tap is awaited, and one that comes without its flag
 * is ignored.
 */
#include "cc/vyx/velisse/item/stories/AlertTaskingItem.h"

#include <utility>
#include <vector>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/naming/AlertNameTip.h"
#include "platform/core/JsonObject.h"
#include "platform/tween/Tweener.h"
#include "vorn/events/CloseEvent.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/opers/Queue.h"
#include "vorn/utils/opers/TweenOper.h"

namespace cc::vyx::velisse::item {

namespace {

using data::Json;
using data::Reply;

std::string uiText(const char* id) {
  return Common::getConfigValue("ui", id, "value");
}

bool hasRow(const std::string& id) {
  return AlertStoryItem::named(id) && Common::getConfigObject(AlertStoryItem::TABLE, id);
}

std::string taskCell(const data::TaskData& task, const char* column) {
  return Common::getConfigValue("sys_task", std::to_string(task.id()), column);
}

// A number cell of a row whose meaning stops at `highest`: anything else counts as 0.
std::int32_t smallCell(const Common::Row& row, const char* column, std::int32_t highest) {
  std::int32_t value = Reply::textToInt(Common::cellText(*row, column));
  return value >= 0 && value <= highest ? value : 0;
}

}  // namespace

AlertTaskingItem::AlertTaskingItem() = default;

// Wraps work for a callback that may come late: it does not keep the popup alive, and after
// disposal nothing runs.
std::function<void()> AlertTaskingItem::later(std::function<void(AlertTaskingItem&)> f) {
  auto weak = std::weak_ptr<AlertTaskingItem>(std::static_pointer_cast<AlertTaskingItem>(self()));
  return [weak, f = std::move(f)] {
    auto popup = weak.lock();
    if (popup && !popup->disposeed()) f(*popup);
  };
}

void AlertTaskingItem::init() {
  // Calls AlertItem's opening and not the story base's, which would look for startId() and could
  // run the end rule.
  AlertItem::init();
  setMouseChildren(true);
  backdrop_ = std::make_shared<platform::Shape>();
  backdrop_->graphics().beginFill(0x000000);
  backdrop_->graphics().drawRect(0, 0, width(), height());
  backdrop_->graphics().endFill();
  addChild(backdrop_);
  view_ = std::make_shared<Item>();
  addChild(view_);
  // The pictures hang under view_, so its alpha fades them together while the backdrop behind
  // stays solid.
  buildLayers(view_);

  const auto& role = data::UserData::getInstance()->role();
  task_ = role ? role->tasks()->task() : nullptr;
  // A stage the file cannot mean starts the plot afresh; without a task there is nothing to play.
  std::int32_t saved = task_ ? task_->tstate() : 3;
  stage_ = saved >= 0 && saved <= 3 ? saved : 0;
  nextStage();
  if (!disposeed()) Common::setBgm("bgm1");
}

void AlertTaskingItem::nextStage() {
  if (stage_ < 3) {
    beginStage();
    return;
  }
  emptyModel();
  removeBox();
  if (task_ && task_->id() == TUTORIAL)
    claim();
  else
    Navigator::flow(Navigator::CMD_BACK);
}

// Stage 0 names no row and passes on to 1. When stages 1 and 2 find none either, the calls step
// through to 3 and the ending; the stage rises on each pass, so the recursion stops.
void AlertTaskingItem::beginStage() {
  std::string first;
  if (stage_ == 1) {
    // A row that the tables no longer hold starts the plot from its beginning.
    first = task_->taskId();
    if (!hasRow(first)) first = taskCell(*task_, "start_plot");
  } else if (stage_ == 2) {
    first = taskCell(*task_, "need_plot");
  }
  if (!hasRow(first)) {
    ++stage_;
    nextStage();
    return;
  }
  // Stage 2 starts from need_plot and not from the saved id, so the id left by stage 1 is cleared
  // before the save.
  if (stage_ == 2) task_->setTaskId("");
  task_->setTstate(stage_);
  Common::saveData();
  show(first);
}

// The id must name a row, as both callers check with hasRow(): the row is used without a null
// test. showRow() goes first because a fade needs the box it places.
void AlertTaskingItem::show(const std::string& id) {
  showRow(id);
  auto row = Common::getConfigObject(TABLE, id);
  function_ = smallCell(row, "function", 2);
  // A value without a meaning leaves the picture as it is; what is no number reads 0.
  applyEffect(Reply::textToInt(Common::cellText(*row, "effType")));
}

void AlertTaskingItem::applyEffect(std::int32_t effType) {
  switch (effType) {
    case 0:
      view_->setVisible(true);
      backdrop_->setVisible(false);
      break;
    case 1:
      view_->setVisible(false);
      backdrop_->setVisible(true);
      break;
    case 2: {
      backdrop_->setVisible(true);
      view_->setVisible(true);
      view_->setAlpha(0);
      // The box took its line (input on); it waits out the fade.
      if (const auto& box = dialogs()) box->setMouseEnabled(false);
      platform::TweenVars in;
      in.properties = {{"alpha", 1}};
      if (auto running = queue()) running->dispose();
      auto fade =
          std::make_shared<vorn::utils::opers::Queue>(std::vector<vorn::utils::opers::OperPtr>{
              std::make_shared<vorn::utils::opers::TweenOper>(view_, FADE_MS, std::move(in))});
      setQueue(fade);
      fade->execute();
      pump(true);
      break;
    }
    default:
      break;
  }
}

// Steps the fade until its queue reaches END. The queue is then detached before it is disposed,
// pumping stops and the box takes taps again.
void AlertTaskingItem::run(int interval) {
  auto fade = queue();
  if (!fade) {
    pump(false);
    return;
  }
  if (fade->step() != vorn::utils::opers::Oper::END) {
    fade->run(interval);
    return;
  }
  setQueue(nullptr);
  fade->dispose();
  pump(false);
  if (const auto& box = dialogs()) box->setMouseEnabled(true);
}

void AlertTaskingItem::advance() {
  if (fading()) return;
  if (stage_ >= 3) {
    // Only the retry line's tap: the claim goes out again.
    if (!retrying_) return;
    retrying_ = false;
    removeBox();
    claim();
    return;
  }
  // A naming row is left only through nameReplied(), which zeroes function_; until then a tap
  // opens the prompt instead of moving on.
  if (function_ == 1 || function_ == 2) {
    openPrompt("");
    return;
  }
  std::string next = dialogData() ? dialogData()->next() : "";
  if (hasRow(next)) {
    show(next);
    task_->setTaskId(next);
    Common::saveData();
    return;
  }
  ++stage_;
  nextStage();
}

// A function_ of 1 names the player (gfId 0), 2 the girl with id 1. A name held from a failed send
// is put back into the new prompt.
void AlertTaskingItem::openPrompt(const std::string& held) {
  naming_ = true;
  bool player = function_ == 1;
  auto target = std::make_shared<platform::JsonObject>(
      Json{{"fun", player ? 1 : 2}, {"gfId", player ? 0 : 1}});
  auto prompt = AlertNameTip::show(uiText(player ? "CHANG_NAME0" : "CHANG_NAME1"),
                                   platform::Value(target), uiText("TIP"), -1);
  if (!held.empty()) prompt->holdName(held);
  auto weak = std::weak_ptr<AlertTaskingItem>(std::static_pointer_cast<AlertTaskingItem>(self()));
  prompt->setFailed([weak](const std::string& sent) {
    auto popup = weak.lock();
    if (!popup || popup->disposeed() || !popup->naming_) return;
    // Reopening waits for an open message to close; naming_ is tested again then, as the reply may
    // have come meanwhile.
    popup->afterMessage(popup->later([sent](AlertTaskingItem& self) {
      if (self.naming_) self.openPrompt(sent);
    }));
  });
  Navigator::pop(prompt, true, vorn::ui::AlignMode::CENTER);
}

void AlertTaskingItem::afterMessage(std::function<void()> then) {
  auto layer = Navigator::popup();
  std::shared_ptr<AlertTip> tip;
  for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0 && !tip; --i)
    tip = std::dynamic_pointer_cast<AlertTip>(layer->getChildAt(i));
  if (!tip || tip->closed()) {
    then();
    return;
  }
  // The flag keeps a repeated close event from running the action twice. The listener does not
  // check the popup, so `then` must do it, as one made by later() does.
  auto once = std::make_shared<bool>(false);
  tip->addEventListener(vorn::events::CloseEvent::CLOSE,
                        platform::makeListener([then, once](platform::Event&) {
                          if (*once) return;
                          *once = true;
                          then();
                        }));
}

void AlertTaskingItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd == Command::INIT_NAME_KEY && naming_) {
    nameReplied(data.toJson());
  } else if (cmd == Command::SHOW_TASKS_KEY && claiming_) {
    // Cleared before the work, so a claimFailed() arriving after the reply does nothing.
    claiming_ = false;
    claimed(data.toJson());
  }
}

void AlertTaskingItem::nameReplied(const Json& reply) {
  naming_ = false;
  const auto& role = data::UserData::getInstance()->role();
  // A reply without a name renames nobody; the plot goes on all the same.
  const Json* name = Reply::get(reply, "name", Reply::Rule::True);
  if (role && name) {
    const Json* gfId = Reply::get(reply, "gf_id");
    std::int32_t id = gfId ? Reply::toInt(*gfId) : 0;
    // Id 0, also used when gf_id is absent, is the player; an id that finds no girl renames
    // nobody.
    if (id == 0) {
      role->setName(Reply::toText(*name));
    } else if (auto girl = role->girls()->getGirl(id)) {
      girl->setName(Reply::toText(*name));
    }
  }
  // Zeroed before next(), so an advance it leads to goes on to the next row and not back to the
  // prompt.
  function_ = 0;
  if (const auto& box = dialogs()) box->next();
}

void AlertTaskingItem::claim() {
  // Set before the send, so a reply or failure delivered during the call is accepted.
  claiming_ = true;
  Command::send(Command::SHOW_TASKS_KEY, {{"tId", TUTORIAL}}, "POST", true,
                later([](AlertTaskingItem& self) { self.claimFailed(); }));
}

void AlertTaskingItem::claimFailed() {
  if (!claiming_) return;
  claiming_ = false;
  retrying_ = true;
  auto line = std::make_shared<data::DialogData>();
  line->setText(uiText(RETRY_TEXT));
  // nextStage() removed the box, so this places a new one; its tap reaches advance() at stage 3,
  // where retrying_ lets the claim go out again.
  placeBox(line);
}

void AlertTaskingItem::claimed(const Json& reply) {
  const auto& role = data::UserData::getInstance()->role();
  if (!role) return;
  const auto& tasks = role->tasks();
  tasks->parse(reply);
  if (auto task = tasks->task()) {
    const auto& bag = role->bag();
    bag->addCurrency(*task->reward()->currencys());
    bag->addPropList(*task->reward()->props());
    // The new girl joins; the pieces she wears are not put into the bag here.
    if (const Json* girl = Reply::get(reply, "active_gf"); girl && girl->is_object()) {
      auto joined = std::make_shared<data::GirlData>();
      joined->parse(*girl);
      role->girls()->addGirl(joined);
    }
    // The key only rises: a fun_key of 3 leaves a key of 5 alone. Testing for a positive level
    // first keeps -1 from becoming 4294967295 in the cast.
    std::int32_t level = Reply::textToInt(taskCell(*task, "fun_key"));
    if (level > 0 && static_cast<std::uint32_t>(level) > role->fun()->key())
      role->fun()->setKey(static_cast<std::uint32_t>(level));
    if (const Json* jobs = Reply::get(reply, "job_list")) role->job()->parse(*jobs);
    tasks->delTask(*task);
  }
  Common::saveData();
  tasks->setTask(nullptr);
  emptyModel();
  removeBox();
  // Comes last, since the flow may dispose this popup.
  Navigator::flow(Navigator::CMD_BACK);
}

void AlertTaskingItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  pump(false);
  if (view_) platform::Tweener::killTweensOf(view_);
  AlertStoryItem::dispose();
}

}  // namespace cc::vyx::velisse::item
