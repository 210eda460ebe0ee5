#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FeatureWalk.h"
#include "platform/core/Event.h"

class DateWalk;

// The accounts driver's player's day (VELISSE_DRIVER_WALK=day), chained from the feature walks
// after the tutorial's main screen: a job through its stories and steps (WorkWalk), whose result
// claims the achievements the player completed (the start fixture's levels complete some), a
// study course to its result (StudyWalk), a date begun and waited out to its reward (DateWalk),
// the bag (a spare piece put on, BagWalk's swap, a worn piece upgraded), friends (a box opened,
// the player VELISSE_DRIVER_FRIEND_CODE names added by code), the task list and the achievements
// wall (TasksWalk) and the claim of the task the friend qualified, the wall again with the
// claimed achievement selected, the shop and a cash pack (ShopWalk), a login gift claimed and a
// wish made (AwordsWalk), the daily star's screen and its claim, the three leaderboards
// (RanksWalk) and the Back key's quit dialog.
// VELISSE_DRIVER_WALK=day-contest (a later start of the same player): the contest, which takes
// the main screen over once it opens, waited for and played (ResultWalk's contest walk) through
// its story, its steps, the show (the scores, the first places, the story of her place), the
// podium and the result. Each screen is held to the screen checks; what it showed goes into the
// dump's "walk" (the screens the day held, each with its class, tree, role and last reply) and
// "day" (the parts' own dumps, the replies of the claims and the wish with the role just before
// each, the skipped steps, and the whole role: every currency, the bag, each girl's abilities and
// pieces, tasks, achievements, as the client holds it).
class DayWalk : public FeatureWalk {
 public:
  DayWalk(Node node, bool contest);

  // The whole role as the client holds it.
  static nlohmann::json roleOf();

  void add(DriverWalk& walk, const Stage& stage) override;
  void dumped(nlohmann::json& out) const override;
  std::string ended() const override;

 private:
  void hold(const std::string& name, const platform::DisplayObject& screen,
            nlohmann::json shown = nullptr);
  void skip(const std::string& what, const std::string& why);
  // A part that is a feature walk of its own, by its FeatureWalks name.
  void part(const std::string& name, DriverWalk& walk, const Stage& stage);
  // The latest kept reply of that command, null when none came.
  const nlohmann::json* replyOf(int cmd) const;
  void addDay(DriverWalk& walk, const Stage& stage);
  void addContest(DriverWalk& walk, const Stage& stage);
  void addStudy(DriverWalk& walk, const Stage& stage);
  void addDate(DriverWalk& walk, const Stage& stage);
  void addBag(DriverWalk& walk, const Stage& stage);
  void addAchievementClaim(DriverWalk& walk);
  void addTasks(DriverWalk& walk, const Stage& stage);
  // The wall again, the achievement the job's result claimed selected.
  void addClaimedOnTheWall(DriverWalk& walk, const Stage& stage);
  void addShop(DriverWalk& walk, const Stage& stage);
  void addStar(DriverWalk& walk, const Stage& stage);
  void addFriends(DriverWalk& walk, const Stage& stage);
  void addQuit(DriverWalk& walk, const Stage& stage);

  Node node_;
  bool contest_;
  bool reached_ = false;
  std::map<std::string, std::shared_ptr<FeatureWalk>> parts_;
  nlohmann::json held_ = nlohmann::json::array();
  nlohmann::json skipped_ = nlohmann::json::array();
  nlohmann::json study_;
  std::shared_ptr<DateWalk> date_;
  // The replies of the commands the day checks, {cmd, reply, before} in the order they came,
  // with the role as it was just before each; the transport's listener holds them weakly.
  std::shared_ptr<nlohmann::json> replies_ =
      std::make_shared<nlohmann::json>(nlohmann::json::array());
  platform::Listener hearing_;
};
