/*
 * Pairs a name with a whole-number score, starting as an empty name and 0. The setters work
 * independently and only store what they are given.
 */
#pragma once

#include <string>

#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

// One contest score: the player's own or a rival's.
class ScoreData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::ScoreData"; }

  const std::string& name() const { return name_; }
  // Taken by value, so a caller can move its text in.
  void setName(std::string name) { name_ = std::move(name); }
  std::int32_t value() const { return value_; }
  void setValue(std::int32_t value) { value_ = value; }

 private:
  std::string name_;
  std::int32_t value_ = 0;
};

using ScoreDataPtr = std::shared_ptr<ScoreData>;

}  // namespace cc::vyx::velisse::data
