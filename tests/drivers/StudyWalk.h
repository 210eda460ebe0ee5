#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "platform/display/Stage.h"

// The accounts driver's study walk (VELISSE_DRIVER_WALK=study), steps of a DriverWalk after the
// login walk's main screen, every one a tap through the stage as a player gives it: the menu's
// study entry and its chooser, a tap on the first course and its start story (its first line
// checked, then played through), and the result once its presentation has ended, Continue shown.
class StudyWalk {
 public:
  // `atResult` runs once the result has been checked (the dump).
  static void add(DriverWalk& walk, const std::shared_ptr<platform::Stage>& stage,
                  const std::function<void()>& atResult);
  // What the result shows, for the dump: the ability chip and bar, the course chip and bar, the
  // stamp's picture and each button's place; null while no result is open.
  static nlohmann::json dump();
};
