#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "FeatureWalk.h"
#include "platform/core/Event.h"

class DateWalk;

// The accounts driver's player's day (VELISSE_DRIVER_WALK=day), chained from the feature walks
// after the tutorial's main screen: a job through its stories and steps (WorkWalk) and the
// achievements its result claims, a study course to its result (StudyWalk), a date begun and
// waited out to its reward (DateWalk), the bag (a spare piece put on, BagWalk's swap, a worn piece
// upgraded), friends (a box opened, the player VELISSE_DRIVER_FRIEND_CODE names added by code),
// the task list and the achievements wall (TasksWalk) and the claim of the task the friend
// qualified, the shop, a cash pack, the daily reward, a wish, the daily star's screen and its
// claim, the three leaderboards (RanksWalk) and the Back key's quit dialog. A step whose screen
// id still opens a stand-in is not played: the walk says "driver: skipped <what>: <why>" and taps
// the stand-in away; a feature walk of the name the step gives ("shop", "packs", "daily", "wish")
// takes the step's place once FeatureWalks knows it.
// VELISSE_DRIVER_WALK=day-contest (a later start of the same player): the contest, which takes
// the main screen over once it opens, waited for and played through its story and steps with
// Continue to what the last leads to. Each screen is held to the screen checks; what it showed
// goes into the dump's "walk" (the screens the day held, each with its class, tree, role and last
// reply) and "day" (the parts' own dumps, the skipped steps, and the whole role: every currency,
// the bag, each girl's abilities and pieces, tasks, achievements, as the client holds it).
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
  // Opens a screen a stand-in may still stand for: played by `play` once real, else skipped.
  void standInOrReal(DriverWalk& walk, const Stage& stage, const std::string& what,
                     std::function<std::string()> open, std::function<void(DriverWalk&)> play);
  void addDay(DriverWalk& walk, const Stage& stage);
  void addContest(DriverWalk& walk, const Stage& stage);
  // Contest step `n` on, each held and Continued, to what the last leads to.
  void contestSteps(DriverWalk& walk, const Stage& stage, int n);
  void addStudy(DriverWalk& walk, const Stage& stage);
  void addDate(DriverWalk& walk, const Stage& stage);
  void addBag(DriverWalk& walk, const Stage& stage);
  void addAchievementClaim(DriverWalk& walk, const Stage& stage);
  void addTasks(DriverWalk& walk, const Stage& stage);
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
  // The popups seen as stand-ins, by class name, watched every frame.
  std::set<std::string> standIns_;
  platform::Listener watch_;
};
