/*
 * Leaves the program through a zero-length sleep, keeps the first exit code asked for, and sleeps
 * again on each frame until the main loop is quitting.
 */
#include "RunEnd.h"

#include "platform/core/MainLoop.h"
#include "platform/core/NativeApplication.h"
#include "vorn/utils/Sleep.h"

void RunEnd::request(int code) {
  if (requested_) return;
  requested_ = true;
  code_ = code;
  quitAfterZeroWait();
}

bool RunEnd::frame() {
  if (!requested_) return false;
  if (!platform::MainLoop::instance().quitting()) quitAfterZeroWait();
  return true;
}

void RunEnd::quitAfterZeroWait() {
  vorn::utils::Sleep(0, [code = code_] { platform::NativeApplication::instance().exit(code); });
}
