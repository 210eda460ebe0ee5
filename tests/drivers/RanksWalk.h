#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "platform/display/Stage.h"

// The accounts driver's leaderboard walk (VELISSE_DRIVER_WALK=ranks), steps of its DriverWalk
// from the main screen on: the menu swiped to the job ranking's entry and tapped, the job
// leaderboard swiped page by page to its last, last period's podium through its button there
// with its card pages, back to a new board and closed; then the talent ranking's entry, its
// board swiped to the week's job total and closed. Each screen is held to the screen checks by
// the walk; what it showed goes into the dump: each board's lines as their texts read, its dots,
// headers, buttons and the reply it shows, the podium's places and cards, and the role's girl.
class RanksWalk {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  // `node` dumps a display object as the driver does.
  explicit RanksWalk(Node node);

  // Whether the driver was asked for this walk.
  static bool wanted();

  // The walk's steps, next in `walk`.
  static void add(const std::shared_ptr<RanksWalk>& self, DriverWalk& walk,
                  const std::weak_ptr<platform::Stage>& stage);
  // Whether it reached its last screen.
  bool reached() const { return reached_; }
  // Every screen the walk held, by name, in order.
  const nlohmann::json& dump() const { return dump_; }

 private:
  void hold(const std::string& name, const platform::DisplayObject& screen, nlohmann::json shown);

  Node node_;
  bool reached_ = false;
  nlohmann::json dump_ = nlohmann::json::array();
};
