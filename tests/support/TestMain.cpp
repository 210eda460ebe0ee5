#include <gtest/gtest.h>

#include "platform/core/WorkerPool.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int status = RUN_ALL_TESTS();
  // Background jobs end before the statics they may use are destroyed.
  platform::WorkerPool::instance().close();
  return status;
}
