#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "platform/display/Stage.h"

// The accounts driver's bag walk (VELISSE_DRIVER_WALK=bag), steps of its DriverWalk from the
// main screen on: the menu's bag entry, the girl's worn clothes tapped once (selected) and again
// (their detail), the put-on (the swap, her clothes handed over), a candidate chosen and the
// swap, which lands on the girl info screen. Each screen is held to the screen checks by the
// walk; what it showed goes into the dump: the bag's cells, the swap's candidates, the girl info
// screen's slots, and the role's bag and worn list at each.
class BagWalk {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  // `node` dumps a display object as the driver does.
  explicit BagWalk(Node node);

  // Whether the driver was asked for this walk.
  static bool wanted();
  // The bag part of the role: every entry by slot index (team, id, state, lock, level), and the
  // slot indexes of what the first girl wears.
  static nlohmann::json roleOf();

  // The walk's steps, next in `walk`.
  static void add(const std::shared_ptr<BagWalk>& self, DriverWalk& walk,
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
