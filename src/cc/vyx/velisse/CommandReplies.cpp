// The protocol's central reply handling: every reply, transport failure and time-out passes
// here before any screen sees it.

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/ApAction.h"
#include "cc/vyx/velisse/action/BuyCashAction.h"
#include "cc/vyx/velisse/action/HonorAction.h"
#include "cc/vyx/velisse/action/WorkStoryAction.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/NoticeItem.h"
#include "cc/vyx/velisse/utils/AccountUtil.h"
#include "cc/vyx/velisse/utils/stores/BaiduUtil.h"
#include "cc/vyx/velisse/utils/stores/Qh360Util.h"
#include "platform/core/JsonObject.h"
#include "platform/io/Json.h"
#include "platform/tween/Tweener.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/media/SoundManager.h"
#include "vorn/system/System.h"
#include "vorn/ui/AlignMode.h"

namespace cc::vyx::velisse {

namespace {

using data::Json;
using data::Reply;

void hideProBar() {
  if (auto navigator = Command::navigator()) navigator->showProBar(false);
}

platform::Value& lastReply() {
  static platform::Value reply;
  return reply;
}

std::string tableText(const char* table, const std::string& id) {
  return Common::getConfigValue(table, id, "value");
}

// A message box with a close button only, titled with the "TIP" text.
void showTip(const std::string& text) {
  auto box = item::AlertTip::show(text, tableText("ui", "TIP"), 2);
  Navigator::pop(box, true, vorn::ui::AlignMode::CENTER);
}

std::string codeText(const Json& reply, const char* key) {
  const Json* code = Reply::find(reply, key);
  return code ? Reply::toText(*code) : std::string();
}

// The account a login reply names: its `acct`, when that is a text and not empty.
std::optional<std::string> accountOf(const Json& reply) {
  const Json* acct = Reply::find(reply, "acct");
  if (!acct || !acct->is_string() || acct->get_ref<const std::string&>().empty())
    return std::nullopt;
  return acct->get<std::string>();
}

void showAlert(const Json& reply) {
  Command::markFailed();
  showTip(tableText("error", codeText(reply, "alert_code")));
}

// The task commands' refusal: an alert that names no task shows its text and goes no further.
bool alertWithoutId(const Json& reply) {
  const Json* id = Reply::find(reply, "id");
  if (!Reply::isTrue(reply, "alert_code") || (id && !id->is_null())) return false;
  showAlert(reply);
  return true;
}

// After a login: the scripted first task opens its plot player, otherwise the main screen.
void firstStep() {
  const auto& task = data::UserData::getInstance()->role()->tasks()->task();
  Navigator::flow(task && task->id() == 1 ? Navigator::GAME_TASKING : Navigator::GAME);
}

void login(const Json& reply, std::string acct) {
  auto user = data::UserData::getInstance();
  user->setAcct(std::move(acct));
  user->parse(reply);
  user->role()->parse(reply);
  Common::isLogin = true;
  Common::save();
  firstStep();
}

void storeLogin(const Json& reply, std::string acct) {
  auto user = data::UserData::getInstance();
  user->setAcct(std::move(acct));
  user->parse(reply);
  user->setRole(std::make_shared<data::RoleData>());
  Common::loadData();
  user->role()->parse(reply);
  Common::isLogin = true;
  Common::save();
  Common::show();
  std::string channel = Common::getPlatform();
  if (channel == "360") {
    utils::Qh360Util::userInit(user->pid(), user->acct());
    utils::Qh360Util::startAnti(true);
  } else if (channel == "Baidu") {
    utils::BaiduUtil::userInit(user->pid(), user->acct());
  }
  firstStep();
}

void lockEquip(const Json& reply) {
  auto bag = data::UserData::getInstance()->role()->bag();
  auto prop = bag->getPropIndex(codeText(reply, "idx"), 1);
  if (!prop) return;
  prop->setLocked(!prop->locked());
  prop->notifyObservers(platform::Value("lock"));
  vorn::media::SoundManager::play(Common::getPath("media/jiasuo.mp3", 5));
}

// The band announcing the task a reply finished, sliding in from a quarter of the stage.
void finishedTask(const Json& reply) {
  const Json* task = Reply::get(reply, "finished_task", Reply::Rule::True);
  if (!task) return;
  std::string name =
      "\"" + Common::getConfigValue("sys_task", codeText(*task, "task_id"), "name") + "\"";
  std::string text = tableText("ui", "TASK_FINISH");
  if (auto at = text.find("{name}"); at != std::string::npos) text.replace(at, 6, name);
  auto band = item::NoticeItem::show(text, tableText("ui", "TIP"));
  Navigator::notice(band);
  auto app = vorn::system::System::app();
  double w = app ? app->width() : 0;
  platform::TweenVars from;
  from.properties = {{"x", std::floor((w - 0.5 * w) / 2)},
                     {"y", 20},
                     {"scaleX", 0.5},
                     {"scaleY", 0.5},
                     {"alpha", 0.2}};
  platform::Tweener::from(band, 0.5, std::move(from));
}

// The command's own handling; false when the reply goes no further (no band either).
bool branch(std::int32_t cmd, const platform::Value& value, const Json& reply) {
  auto role = [] { return data::UserData::getInstance()->role(); };
  switch (cmd) {
    case Command::LOGIN_AUTO_KEY:
    case Command::LOGIN_KEY: {
      // A login that names no account fails: taking it would save an empty account, and the next
      // start would register a new guest over the saved one's credentials.
      auto acct = accountOf(reply);
      if (!acct) {
        Command::showError(utils::AccountUtil::LOGIN_FAILED);
        return false;
      }
      if (cmd == Command::LOGIN_AUTO_KEY) {
        // A server that gives the guest a secret of its own is trusted with it; only without one
        // does the account fall back to the shared setting, which is never stored.
        std::string own = codeText(reply, "pwd");
        data::UserData::getInstance()->setPass(own.empty() ? data::UserData::autoPassword() : own);
      }
      login(reply, std::move(*acct));
      break;
    }
    case Command::BAIDU_LOGIN_KEY:
    case Command::TENCENT_LOGIN_KEY:
    case Command::QH360_LOGIN_KEY:
    case Command::NDUO_LOGIN_KEY:
    case Command::KY_LOGIN_KEY:
    case Command::ND91_LOGIN_KEY: {
      auto acct = accountOf(reply);
      if (!acct) {
        Command::showError(utils::AccountUtil::STORE_LOGIN_FAILED);
        return false;
      }
      storeLogin(reply, std::move(*acct));
      break;
    }
    case Command::ACTIVATE_KEY:
      role()->notifyObservers(platform::Value("ap"));
      break;
    case Command::BUY_AP_KEY:
      std::make_shared<action::ApAction>()->readDatas(cmd, value);
      break;
    case Command::TASK_KEY:
      if (alertWithoutId(reply)) return false;
      Navigator::flow(Navigator::GAME_TASK);
      Navigator::readDatas(cmd, value);
      break;
    case Command::SHOW_TASKS_KEY:
      // A refused claim names no task: unseen, the claimer would book it as granted.
      if (alertWithoutId(reply)) return false;
      Navigator::readDatas(cmd, value);
      break;
    case Command::WORK_KEY: {
      const auto& story = role()->job()->story();
      if (story->type() == 0) {
        Navigator::flow(Navigator::GAME_WORKING);
        Navigator::readDatas(cmd, value);
      } else {
        // The story hands on the reply it was started for, not whatever came in meanwhile.
        action::WorkStoryAction::create(story->type(), story->oid(), [value] {
          Navigator::flow(Navigator::GAME_WORKING);
          Navigator::readDatas(Command::WORK_KEY, value);
        });
      }
      break;
    }
    case Command::STUDY_KEY:
      Navigator::flow(role()->study()->story()->type() == 0 ? Navigator::GAME_STUDY_RESULT
                                                            : Navigator::GAME_STUDY_STORY);
      Navigator::readDatas(cmd, value);
      break;
    case Command::DATE_KEY:
      role()->date()->parse(reply);
      Navigator::flow(Navigator::GAME_DATEING);
      break;
    case Command::LOCK_EQUIP_KEY:
      lockEquip(reply);
      break;
    case Command::DAILY_REWARD_LIST_KEY:
      Navigator::flow(Navigator::GAME_AWORDS);
      Navigator::readDatas(cmd, value);
      break;
    case Command::REWARD_ACHIEVE_KEY:
      role()->honors()->parse(reply);
      if (Reply::isTrue(reply, "list"))
        std::make_shared<action::HonorAction>()->readDatas(0, value);
      break;
    case Command::BUY_CASH_KEY:
      std::make_shared<action::BuyCashAction>()->readDatas(cmd, value);
      break;
    case Command::SHOW_GF_INFO_KEY:
      Navigator::flow(Navigator::GAME_INFO_OTHER);
      Navigator::readDatas(cmd, value);
      break;
    default:
      Navigator::readDatas(cmd, value);
      break;
  }
  return true;
}

}  // namespace

void Command::markFailed() {
  getInstance()->failed_ = true;
}

void Command::showError(const std::string& code) {
  markFailed();
  std::string text = tableText("error", code);
  showTip(text.empty() ? "（" + code + ")" : text);
}

const platform::Value& Command::data() {
  return lastReply();
}

void Command::clearData() {
  lastReply() = platform::Value();
}

void Command::handle(std::int32_t cmd, const std::string& text) {
  hideProBar();
  getInstance()->failed_ = false;
  Json decoded = platform::Json::parse(text);
  // Anything but an object (a list, a number, null, or no JSON at all) is dropped.
  if (!decoded.is_object()) {
    markFailed();
    return;
  }
  auto object = std::make_shared<platform::JsonObject>(std::move(decoded));
  platform::Value value(object);
  const Json& reply = object->json();
  if (Reply::isTrue(reply, "error_code")) {
    showError(codeText(reply, "error_code"));
    return;
  }
  if (Reply::isTrue(reply, "sid")) cmd = Reply::toInt(*Reply::find(reply, "sid"));
  if (cmd != ACTIVATE_KEY) lastReply() = value;
  if (Reply::isTrue(reply, "ap")) data::UserData::getInstance()->role()->ap()->parse(reply);
  if (Reply::isTrue(reply, "alert_code") && cmd != TASK_KEY && cmd != SHOW_TASKS_KEY) {
    showAlert(reply);
    return;
  }
  if (!branch(cmd, value, reply)) return;
  finishedTask(reply);
}

void Command::onComplete(platform::Event& event) {
  auto* reply = dynamic_cast<vorn::events::RequestEvent*>(&event);
  if (!reply) {
    hideProBar();
    return;
  }
  handle(static_cast<std::int32_t>(reply->cmd()), reply->data());
}

void Command::onTimeout(platform::Event&) {
  hideProBar();
  showTip(tableText("error", "3"));
}

void Command::onIoError(platform::Event&) {
  hideProBar();
  showTip(tableText("error", "2"));
}

}  // namespace cc::vyx::velisse
