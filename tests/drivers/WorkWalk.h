#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/Stage.h"

// The accounts driver's work walk (VELISSE_DRIVER_WALK=work), from the main screen on: the
// menu's work entry, the job board, a paid refresh through a card's refresh button and its
// price tip, a card without needs of ability, the confirmation's OK, and the steps' stand-in
// with the reply; then back on the main screen a special job's card and the contest preview
// with its message. Every tap is a press and release injected at a point of the stage. What each
// screen showed goes into the dump: the board's tabs, card ids, countdown and counters, and the
// role's job record and purse.
class WorkWalk {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  // `node` dumps a display object as the driver does.
  explicit WorkWalk(Node node);

  // Whether the driver was asked for this walk.
  static bool wanted();
  // The job part of the role: categories' offers, the job record, the pending story.
  static nlohmann::json roleOf();

  // One frame; true once the walk is over, with the steps' reply reached or not (`reached`).
  bool step(platform::Stage& stage);
  bool reached() const { return reached_; }
  // Every screen the walk held, by name, in order.
  const nlohmann::json& dump() const { return dump_; }
  // The step the walk waits at, for the driver's messages.
  const char* waiting() const;

 private:
  enum class Step {
    Menu,
    Board,
    PriceTip,
    Refreshed,
    Card,
    Confirm,
    Working,
    Special,
    Expand,
    Contest,
    Preview,
    Message,
    Done
  };

  void tap(platform::Stage& stage, const platform::DisplayObject& target, double w, double h);
  void hold(const std::string& name, const platform::DisplayObject& screen);

  Node node_;
  Step step_ = Step::Menu;
  bool sawPresentation_ = false;
  int settled_ = 0;
  bool reached_ = false;
  nlohmann::json dump_ = nlohmann::json::array();
};
