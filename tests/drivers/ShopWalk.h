#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "platform/display/Stage.h"

// The accounts driver's shop walk (VELISSE_DRIVER_WALK=shop), steps of its DriverWalk from the
// main screen on: the menu's shop entry (paged to), the first gold offer chosen and bought, the
// shop closed, then the top bar's cash counter and its second pack bought. Each screen is held to
// the screen checks by the walk; what it showed goes into the dump: the shop's tiles, balance,
// choice and description, the packs' rows, and the role's purse and bag at each.
class ShopWalk {
 public:
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;

  // `node` dumps a display object as the driver does.
  explicit ShopWalk(Node node);

  // The shop part of the role: the five currencies by type, and every bag entry by slot index
  // (team, id, count).
  static nlohmann::json roleOf();

  // The walk's steps, next in `walk`.
  static void add(const std::shared_ptr<ShopWalk>& self, DriverWalk& walk,
                  const std::weak_ptr<platform::Stage>& stage);
  // Whether it reached its last screen.
  bool reached() const { return reached_; }
  // Every screen the walk held, by name, in order.
  const nlohmann::json& dump() const { return dump_; }

 private:
  void hold(const std::string& name, const platform::DisplayObject& screen, nlohmann::json shown);

  Node node_;
  bool reached_ = false;
  // The purse when a purchase was asked for, to tell its reply has been booked.
  int goldBefore_ = 0;
  int cashBefore_ = 0;
  nlohmann::json dump_ = nlohmann::json::array();
};
