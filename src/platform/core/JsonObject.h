#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

namespace platform {

// A decoded JSON list or object carried inside a Value.
class JsonObject : public Object {
 public:
  explicit JsonObject(nlohmann::json json) : json_(std::move(json)) {}
  std::string className() const override { return "platform::JsonObject"; }
  const nlohmann::json& json() const { return json_; }
  nlohmann::json& json() { return json_; }

 private:
  nlohmann::json json_;
};

}  // namespace platform
