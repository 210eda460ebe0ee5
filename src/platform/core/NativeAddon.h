#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Value.h"

namespace platform {

// A native add-on looked up by name at run time: the game asks it through call() and it reports
// back through "status" events (StatusEvent: `code`, with its text payload in `level`). None is
// built into this platform, so lookups find nothing unless something installed one (tests do).
class NativeAddon : public EventDispatcher {
 public:
  std::string className() const override { return "platform::NativeAddon"; }

  // Runs one named operation of the add-on; nothing when it has no such operation.
  virtual Value call(const std::string& name, const std::vector<Value>& args) = 0;

  // The add-on installed under `name`, or null.
  static std::shared_ptr<NativeAddon> find(const std::string& name);
  // Installs (or with null removes) the add-on found under `name`.
  static void install(const std::string& name, std::shared_ptr<NativeAddon> addon);
};

using NativeAddonPtr = std::shared_ptr<NativeAddon>;

}  // namespace platform
