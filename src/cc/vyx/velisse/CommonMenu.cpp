/*
 * Decides what the player's progress opens: the main-menu entries, the contest and the achievement
 * claims. All of it reads the current role through the user data singleton, so a role must be
 * loaded before these methods are called. The menu compares table rows with the unlock level, the
 * contest either submits a job or plays its story depending on the countdown, and finished
 * achievements go to the server in one request.
 */
#include <algorithm>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/action/WorkStoryAction.h"
#include "cc/vyx/velisse/data/UserData.h"

namespace cc::vyx::velisse {

using data::Reply;
using vorn::data::ArrayList;

namespace {

constexpr std::int32_t TESTED_LEVEL = 100;
constexpr std::int32_t BINDING_ENTRY = 15;
constexpr const char* MENU_TYPE = "1";
constexpr int CONTEST_STORY = 12;
constexpr std::int32_t JOB_STORY = 1;

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

// The contest job's first job id; nothing without a contest job.
std::optional<std::int32_t> contestJob(const data::JobData& line) {
  // A missing list and an empty one both count as no contest job, which keeps front() from being
  // called on an empty list.
  const auto* ids = line.jobIds();
  if (!ids || ids->empty()) return std::nullopt;
  return Reply::textToInt(ids->front());
}

}  // namespace

std::uint32_t Common::getFunKey() {
  return tested ? TESTED_LEVEL : role()->fun()->key();
}

std::vector<std::int32_t> Common::getMeun() {
  std::vector<std::int32_t> out;
  auto rows = getConfigObjects("fun_key", "type", MENU_TYPE);
  if (!rows) return out;
  // Compared wide: the level is unsigned, a row's level may read negative.
  std::int64_t level = getFunKey();
  // Reads platformName itself, not getPlatform(), so a build with no name set gets no binding
  // entry even on a system getPlatform() recognises.
  bool binding = (platformName == "IOS" || platformName == "AND") &&
                 !data::UserData::getInstance()->isBundle();
  for (auto entry : *rows) {
    auto row = entry.value.as<ArrayList>();
    // A row opens at its own level: level 5 shows rows asking for 5 and hides those asking for 6.
    if (!row || level < std::int64_t{Reply::textToInt(cellText(*row, "fun_key"))}) continue;
    std::int32_t id = Reply::textToInt(cellText(*row, "id"));
    if (id == BINDING_ENTRY && !binding) continue;
    out.push_back(id);
  }
  return out;
}

bool Common::contested() {
  auto line = role()->job()->getType6();
  return line && contestJob(*line) && line->time()->time() <= 0;
}

void Common::onContest() {
  const auto& job = role()->job();
  auto line = job->getType6();
  if (!line) return;
  auto first = contestJob(*line);
  if (!first) return;
  std::string id = std::to_string(*first);
  if (contested()) {
    auto girl = role()->girls()->getGirlIndex(0);
    // Without a girl nothing is changed and nothing is sent.
    if (!girl) return;
    // The local job is filled in before the request goes out, with the same position, girl and job
    // id that the request carries.
    job->setPos(0);
    job->setId(*first);
    job->setGfId(girl->id());
    job->story()->setOid(getConfigValue("sys_job", id, "start_plot"));
    job->story()->setType(JOB_STORY);
    Command::send(Command::WORK_KEY, {{"pos", 0}, {"gfId", girl->id()}, {"jId", *first}});
    return;
  }
  auto row = getConfigKeyObject("sys_contest", "job", id);
  // No contest row means neither the story nor the move to the job play.
  if (!row) return;
  action::WorkStoryAction::create(CONTEST_STORY, cellText(*row, "start_plot"),
                                  [] { Navigator::flow(Navigator::GAME_WORK_PLAY); });
}

void Common::honors(std::int32_t type, const data::JobsData& data) {
  role()->honors()->update(type, data);
}

void Common::execute() {
  const auto& honors = role()->honors();
  honors->execute();
  auto finished = honors->getHonorsFinish();
  if (!finished) return;
  // The claim names them in the order of the achievement list.
  std::reverse(finished->begin(), finished->end());
  std::string ids;
  for (const auto& honor : *finished) {
    // The comma goes before every id but the first, so ids 4 and 9 become "4,9".
    if (!ids.empty()) ids += ",";
    ids += std::to_string(honor->id());
  }
  Command::send(Command::REWARD_ACHIEVE_KEY, {{"gfId", 1}, {"achid", ids}});
}

}  // namespace cc::vyx::velisse
