/*
 * Changes environment variables for the lifetime of one object: set() notes the present value
 * before it overwrites or removes a variable, and the destructor writes the noted values back.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::test {

// Sets environment variables for one test and puts the old values back.
class Environment {
 public:
  Environment() = default;
  // A copy would restore the same values a second time.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  ~Environment() {
    // Going backwards makes the oldest value win: a variable set twice, from x to 1 to 2, goes
    // back to 1 and then to x.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

  // A null value removes the variable for the test.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace vorn::test
