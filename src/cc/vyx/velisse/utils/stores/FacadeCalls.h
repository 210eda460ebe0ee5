#pragma once

#include <functional>
#include <string_view>

namespace cc::vyx::velisse::utils {

// Where the app-store facades report each operation the shell calls on them, whether or not the
// store's add-on is present: a test installs a hook and sees "Class.operation".
class FacadeCalls {
 public:
  using Hook = std::function<void(std::string_view call)>;

  FacadeCalls() = delete;

  // An empty hook stops the reports.
  static void setHook(Hook hook);
  static void record(std::string_view call);
};

}  // namespace cc::vyx::velisse::utils
