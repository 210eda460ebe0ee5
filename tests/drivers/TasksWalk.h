#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "platform/display/Stage.h"

// The accounts driver's tasks walk (VELISSE_DRIVER_WALK=tasks), steps of its DriverWalk from the
// main screen on: the menu's task entry and the task list, closed by its close button; the
// menu's achievements entry (a swipe brings it when it is on another page of the menu) and the
// wall, a second tile tapped, the wall closed. Each screen is held to the screen checks by the
// walk; what it showed goes into the dump: the list's rows (task, state picture, state and plot
// stage) and pages, the wall's tiles (achievement, finished, grey), the selected one and its
// panel, and the role's tasks and achievements.
class TasksWalk {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  // `node` dumps a display object as the driver does.
  explicit TasksWalk(Node node);

  // Whether the driver was asked for this walk.
  static bool wanted();
  // The role's tasks (id, state, plot stage) and achievements (id, state, count, finished).
  static nlohmann::json roleOf();

  // The walk's steps, next in `walk`.
  static void add(const std::shared_ptr<TasksWalk>& self, DriverWalk& walk,
                  const std::weak_ptr<platform::Stage>& stage);
  // Whether it reached its last screen.
  bool reached() const { return reached_; }
  // Every screen the walk held, by name, in order.
  const nlohmann::json& dump() const { return dump_; }

 private:
  void hold(const std::string& name, const platform::DisplayObject& screen);

  Node node_;
  bool reached_ = false;
  nlohmann::json dump_ = nlohmann::json::array();
};
