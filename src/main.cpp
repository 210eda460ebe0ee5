#include "platform/MainLoop.h"

int main() {
  platform::MainLoop::instance().run(1);
  return 0;
}
