#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/Stage.h"

// The stories as the accounts driver plays them, frame by frame, through the stage's pointer
// input: the tutorial's plot and any story popup open (a girl's info story before her screen),
// each line tapped complete and then on, each naming prompt's OK tapped with the name it offers,
// a fade waited out (the box takes no taps meanwhile). It writes down each line of the tutorial
// it saw, with the row it stands for. With VELISSE_DRIVER_STOP_AT_ROW set, the run is to stop as
// soon as the plot has reached (and saved) that row.
class TutorialWalk {
 public:
  TutorialWalk();

  // One frame: taps what a player would tap now. True once the run is to stop here.
  bool step(platform::Stage& stage);

  // [{"row", "text", "function"}] in the order the lines were shown.
  const nlohmann::json& lines() const { return lines_; }
  const std::string& stopRow() const { return stopRow_; }

 private:
  void tapAt(platform::Stage& stage, const platform::DisplayObject& target, double x, double y);

  std::string stopRow_;
  nlohmann::json lines_ = nlohmann::json::array();
  // Taps wait a few frames after one another, as a player's do.
  int rest_ = 0;
};
