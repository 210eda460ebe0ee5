#pragma once

#include <memory>
#include <string>

#include "FeatureWalk.h"

// The feature walks the accounts driver knows, by the name VELISSE_DRIVER_WALK gives. A new
// walk plugs in with one line of the table in FeatureWalks.cpp.
class FeatureWalks {
 public:
  // The walk of that name, or null when there is none (no walk, the tour).
  static std::shared_ptr<FeatureWalk> make(const std::string& name, const FeatureWalk::Node& node);
};
