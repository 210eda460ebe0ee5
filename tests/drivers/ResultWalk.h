#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkResultItem.h"
#include "platform/display/Stage.h"

// The accounts driver's result walks, steps of its DriverWalk from the main screen on:
// VELISSE_DRIVER_WALK=result takes a category-2 job from the board (the menu's work entry, the
// category's tab, its first card, the confirmation's OK), plays its start story through and
// Continue to the last step, holds the result once its sequence has ended, the news it left,
// and the board it closes back to; VELISSE_DRIVER_WALK=result-contest starts at the open
// contest's button and holds the contest show on the way, the podium among the news, and the
// main screen it closes back to; the show's first places and the story of the girl's place are
// checked on the way. Each screen is held to the screen checks by the walk; what it
// showed goes into the dump: the result's rows, stars, cells, multiplier and the reply that
// ended the job; the show's cards; the podium's people; the role's job record and purse.
class ResultWalk {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  // `node` dumps a display object as the driver does; VELISSE_DRIVER_WALK=result-contest makes
  // it the contest's walk.
  explicit ResultWalk(Node node);
  // The contest's walk or the category-2 job's, whatever walk the driver was asked for.
  ResultWalk(Node node, bool contest);

  // What a result shows, for the dump.
  static nlohmann::json resultOf(const cc::vyx::velisse::item::AlertWorkResultItem& result);
  // Steps that take away the news over the screen, each held first ("news 1", ...), then tap
  // the result's close button and end when `back` holds; `held` runs on the news' screens.
  static void closeResult(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage,
                          std::function<bool()> back,
                          std::function<void(const std::string&)> held = {});

  // The walk's steps, next in `walk`.
  static void add(const std::shared_ptr<ResultWalk>& self, DriverWalk& walk,
                  const std::weak_ptr<platform::Stage>& stage);
  bool reached() const { return reached_; }
  const nlohmann::json& dump() const { return dump_; }

 private:
  void hold(const std::string& name, const platform::DisplayObject& screen);
  static void nextStep(const std::weak_ptr<ResultWalk>& me, DriverWalk& walk,
                       const std::weak_ptr<platform::Stage>& stage, int n,
                       std::function<platform::DisplayObjectPtr()> target);
  static void atResult(const std::weak_ptr<ResultWalk>& me, DriverWalk& walk,
                       const std::weak_ptr<platform::Stage>& stage);
  // The first news while it holds (the contest's podium), then the result.
  static void toResult(const std::weak_ptr<ResultWalk>& me, DriverWalk& walk,
                       const std::weak_ptr<platform::Stage>& stage);
  static void holdNews(const std::weak_ptr<ResultWalk>& me, const std::string& name);
  // The contest show's first places and the story of the girl's place, each checked and
  // written into the show's entry ("tops", "placement"), then the result.
  static void showPhases(const std::weak_ptr<ResultWalk>& me, DriverWalk& walk,
                         const std::weak_ptr<platform::Stage>& stage);
  // The latest entry held under that name.
  nlohmann::json* heldAs(const std::string& name);

  Node node_;
  bool contest_ = false;
  bool reached_ = false;
  nlohmann::json dump_ = nlohmann::json::array();
};
