#pragma once

#include <functional>
#include <string_view>

namespace cc::vyx::velisse::utils {

// Where the app-store facades report their calls while they stand in for the stores' services
// (which this build has none of): a test installs a hook and sees "Class.operation".
class FacadeCalls {
 public:
  using Hook = std::function<void(std::string_view call)>;

  FacadeCalls() = delete;

  // An empty hook stops the reports.
  static void setHook(Hook hook);
  static void record(std::string_view call);
};

}  // namespace cc::vyx::velisse::utils
