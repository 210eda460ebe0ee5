#include "platform/core/NativeApplication.h"

#include "platform/core/MainLoop.h"

namespace platform {

NativeApplication& NativeApplication::instance() {
  // Held by a shared_ptr so dispatch can keep it alive like any other dispatcher.
  static std::shared_ptr<NativeApplication> app = std::make_shared<NativeApplication>(Tag{});
  return *app;
}

void NativeApplication::exit(int code) {
  MainLoop::instance().quit(code);
}

}  // namespace platform
