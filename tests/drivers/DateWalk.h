#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "platform/display/Stage.h"

// The accounts driver's date walk, steps of its DriverWalk from the main screen on.
// VELISSE_DRIVER_WALK=date: the menu's date entry, the chooser with its places, the first place's
// Date button and the date in progress; the run then ends with the date under way.
// VELISSE_DRIVER_WALK=date-finish (a later start of the same player): the menu's date entry opens
// the date in progress with the time the server says is left; once it has run out, Finish, the
// reward played to its end (each event's story line tapped on, each news closed by a tap), and
// the close button back to a new chooser. Each screen is held to the screen checks by the walk;
// what it showed goes into the dump: the cards and lines of the chooser, the countdown and the
// reward rows of the date, and the role's date and purse.
class DateWalk {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  // `node` dumps a display object as the driver does.
  explicit DateWalk(Node node);

  // Whether the driver was asked for a date walk.
  static bool wanted();
  // The date part of the role: the place, the time left, the boost's end.
  static nlohmann::json roleOf();

  // The walk's steps, next in `walk`.
  static void add(const std::shared_ptr<DateWalk>& self, DriverWalk& walk,
                  const std::weak_ptr<platform::Stage>& stage);
  // Whether it reached its last screen.
  bool reached() const { return reached_; }
  // The word the driver prints with the account once the walk has ended.
  std::string outcome() const;
  // Every screen the walk held, by name, in order.
  const nlohmann::json& dump() const { return dump_; }

  // The date begun (it ends with the date under way), and a date under way resumed from the
  // menu, waited out and rewarded (it ends on a new chooser); a day plays both in one start.
  static void addStart(const std::shared_ptr<DateWalk>& self, DriverWalk& walk,
                       const std::weak_ptr<platform::Stage>& stage);
  static void addFinish(const std::shared_ptr<DateWalk>& self, DriverWalk& walk,
                        const std::weak_ptr<platform::Stage>& stage);

 private:
  void hold(const std::string& name, const platform::DisplayObject& screen);

  Node node_;
  bool finishing_ = false;
  bool reached_ = false;
  nlohmann::json dump_ = nlohmann::json::array();
};
