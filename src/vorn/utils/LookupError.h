#pragma once

#include <stdexcept>
#include <string>

namespace vorn::utils {

// A class name that names no registered class.
class LookupError : public std::logic_error {
 public:
  explicit LookupError(const std::string& name)
      : std::logic_error(name + " is not a registered class"), name_(name) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace vorn::utils
