/*
 * Four threads log 100 lines each into one capture at the same time, and all 400 lines must be
 * kept.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/foundation/Log.h"

TEST(LogThreaded, ConcurrentLinesAreAllKept) {
  platform::foundation::LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) platform::foundation::log("line");
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(capture.lines().size(), 400u);
}
