#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DriverWalk.h"
#include "platform/display/Stage.h"

// A feature's walk as the accounts driver plays it once the main screen is up: made by its
// name (FeatureWalks), its steps added to the driver's DriverWalk, what its screens showed put
// into the dump, and the word the driver prints with the account once the run has ended.
class FeatureWalk {
 public:
  // Dumps a display object as the driver does.
  using Node = std::function<nlohmann::json(const platform::DisplayObject&)>;
  using Stage = std::weak_ptr<platform::Stage>;

  virtual ~FeatureWalk() = default;

  // Its steps, next in `walk`, from the main screen on.
  virtual void add(DriverWalk& walk, const Stage& stage) = 0;
  // What it held, into the driver's dump (its "walk", or keys of its own).
  virtual void dumped(nlohmann::json& out) const = 0;
  // The word printed before the account once the run has ended: its outcome when it reached its
  // last screen, "walk-stopped" when not.
  virtual std::string ended() const = 0;
};
