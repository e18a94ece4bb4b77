#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Runtime.h"

using namespace platform::foundation;

namespace {

// Devices and other real threads hand work to the simulated runtime; it runs on the next drive.
TEST(SimulatedFromThreads, WorkFromOtherThreadsRunsOnTheNextAdvance) {
  Runtime::use(RuntimeKind::simulated);
  Simulation::reset();
  auto serial = DispatchQueue::makeSerial("test.sim-serial");
  std::vector<int> onMain;  // only touched by blocks run by this thread's drives
  std::atomic<int> total{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < 250; ++i) {
        DispatchQueue::main().async([&, t, i] { onMain.push_back(t * 1000 + i); });
        serial->asyncAfter(0.5, [&] { ++total; });
        (void)Clock::monotonic();
        (void)Simulation::pendingCount();
      }
    });
  }
  // Drive while the producers are still submitting.
  while (total.load() < 1000) {
    Simulation::advance(0.25);
    if (Simulation::virtualTime() > 1000) break;
  }
  for (auto& p : producers) p.join();
  Simulation::advance(1);
  EXPECT_EQ(total.load(), 1000);
  ASSERT_EQ(onMain.size(), 1000u);
  std::vector<int> last(4, -1);
  for (int v : onMain) {
    EXPECT_GT(v % 1000, last[static_cast<std::size_t>(v / 1000)]) << "each thread's order holds";
    last[static_cast<std::size_t>(v / 1000)] = v % 1000;
  }
  Simulation::reset();
  Runtime::use(RuntimeKind::real);
}

}  // namespace
