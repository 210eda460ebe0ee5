#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vorn::data::parse {

// Fills an object from a decoded server reply.
class IParse {
 public:
  virtual ~IParse() = default;
  virtual void parse(const nlohmann::json& value) = 0;
};

}  // namespace vorn::data::parse
