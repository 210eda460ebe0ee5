#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkingItem.h"
#include "platform/display/Stage.h"

// The accounts driver's work walk (VELISSE_DRIVER_WALK=work), steps of its DriverWalk from the
// main screen on: the menu's work entry, the job board, a paid refresh through a card's refresh
// button and its price tip, a card without needs of ability, the confirmation's OK, its start
// story (held at its first line, then played through) and the first step played out, the
// steps' close; the work entry again, which resumes the job, and Continue step by step to the
// result (stories on the way played through), held once its sequence has ended and closed; then back on the
// main screen a special job's card and the contest preview with its message. Each screen is
// held to the screen checks by the walk; what it showed goes into the dump: the board's tabs,
// card ids, countdown and counters, each step as shown with its reply, and the role's job
// record and purse.
class WorkWalk {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  // `node` dumps a display object as the driver does.
  explicit WorkWalk(Node node);

  // Whether the driver was asked for this walk.
  static bool wanted();
  // The job part of the role: categories' offers, the job record, the pending story.
  static nlohmann::json roleOf();

  // The walk's steps, next in `walk`.
  static void add(const std::shared_ptr<WorkWalk>& self, DriverWalk& walk,
                  const std::weak_ptr<platform::Stage>& stage);
  // Whether it reached its last screen.
  bool reached() const { return reached_; }
  // Every screen the walk held, by name, in order.
  const nlohmann::json& dump() const { return dump_; }

 private:
  void hold(const std::string& name, const platform::DisplayObject& screen);
  // A step as shown between steps, with the reply it played.
  void holdStep(const std::string& name, const cc::vyx::velisse::item::AlertWorkingItem& steps);
  // Step `n`, from a tap on `target` (the work entry's resume, then Continue) to the popup
  // between steps or the result; each held step adds the next.
  static void nextStep(const std::weak_ptr<WorkWalk>& me, DriverWalk& walk,
                       const std::weak_ptr<platform::Stage>& stage, int n,
                       std::function<platform::DisplayObjectPtr()> target);

  Node node_;
  bool reached_ = false;
  nlohmann::json dump_ = nlohmann::json::array();
};
