/*
 * Checks isMainThread() and assertMainThread() on the simulated runtime. Blocks are queued on each
 * kind of dispatch queue, run with Simulation::runUntilIdle(), and their view of the main thread
 * is recorded. In builds with assertions, a main-only call from a serial queue must abort with a
 * message naming that queue and this source file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Runtime.h"
#include "support/DataDirTest.h"

using namespace platform::foundation;

namespace {

class MainThread : public SimulatedTest {};

// On the simulated runtime every queue runs on this one system thread; only the main queue (and
// code outside every queue, like this test's body) counts as the main thread.
TEST_F(MainThread, OnlyTheMainQueueIsMainOnTheSimulatedRuntime) {
  auto serial = DispatchQueue::makeSerial("test.serial");
  struct Case {
    std::string name;
    DispatchQueue* queue;
    bool isMain;
  };
  const std::vector<Case> cases = {
      {"main", &DispatchQueue::main(), true},
      {"global", &DispatchQueue::global(), false},
      {"background", &DispatchQueue::global(QualityOfService::background), false},
      {"serial", serial.get(), false},
  };
  EXPECT_TRUE(isMainThread());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<bool> seen;
    // The block only records what it sees; the check comes after the simulation is driven, because
    // nothing runs before that.
    c.queue->async([&] { seen = isMainThread(); });
    Simulation::runUntilIdle();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, c.isMain);
  }
}

TEST_F(MainThread, AssertPassesOnMain) {
  bool ran = false;
  DispatchQueue::main().async([&] {
    assertMainThread();
    ran = true;
  });
  Simulation::runUntilIdle();
  EXPECT_TRUE(ran);
}

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
TEST_F(MainThread, AssertStopsAMainOnlyCallOnAnotherQueue) {
  auto serial = DispatchQueue::makeSerial("test.worker");
  // The death message is matched as a regular expression, so the parentheses are escaped and .*
  // spans up to the source file name.
  EXPECT_DEATH(
      {
        serial->async([] { assertMainThread(); });
        Simulation::runUntilIdle();
      },
      "main-only call ran off the main thread \\(on the queue \"test.worker\"\\).*"
      "MainThreadTest\\.cpp");
}
#endif

}  // namespace
