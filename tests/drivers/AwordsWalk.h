#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "platform/display/Stage.h"

// The accounts driver's daily rewards and wishes walk (VELISSE_DRIVER_WALK=awords), steps of its
// DriverWalk from the main screen on: the awards button (the pass's page), a swipe to the login
// gifts, the first gift claimed and its reward played out, the popup closed; the wish button,
// the first box wished on and played out, the open box closed by a tap. Each screen is held to
// the screen checks by the walk; what it showed goes into the dump (the gift rows, the boxes, the
// open box's cells and chips) with the role's purse, bag and pass end at each.
class AwordsWalk {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  explicit AwordsWalk(Node node);

  // Whether the driver was asked for this walk.
  static bool wanted();
  // The role as the walk checks it: the five currencies, every bag entry by slot index (team,
  // id, count) and the pass's end.
  static nlohmann::json roleOf();

  // The walk's steps, next in `walk`.
  static void add(const std::shared_ptr<AwordsWalk>& self, DriverWalk& walk,
                  const std::weak_ptr<platform::Stage>& stage);
  bool reached() const { return reached_; }
  // Every screen the walk held, by name, in order.
  const nlohmann::json& dump() const { return dump_; }

 private:
  void hold(const std::string& name, const platform::DisplayObject& screen, nlohmann::json shown);

  Node node_;
  bool reached_ = false;
  nlohmann::json dump_ = nlohmann::json::array();
};
