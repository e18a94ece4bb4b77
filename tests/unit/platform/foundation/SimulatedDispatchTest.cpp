/*
 * Checks the simulated dispatch runtime. Blocks on the main, global, background and serial queues
 * run only when Simulation::runUntilIdle(), advance() or Runtime::runMainOnce() drives them. They
 * run in due-time order, then in submission order across queues, and Clock and
 * DispatchQueue::current() follow the simulation. Also covered: cancelled work items, serial
 * queues outliving their handles, reset() dropping pending work and captures, and negative or NaN
 * delays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Runtime.h"
#include "support/DataDirTest.h"

using namespace platform::foundation;

namespace {

// A fixture holding a shared order list; note(tag) makes a block that appends its tag when run, so
// tests can compare run order.
class SimulatedDispatch : public SimulatedTest {
 protected:
  std::vector<std::string> order;
  std::function<void()> note(std::string tag) {
    return [this, tag] { order.push_back(tag); };
  }
};

TEST_F(SimulatedDispatch, RunsInDueTimeOrderThenFifoAcrossQueues) {
  auto serial = DispatchQueue::makeSerial("test.serial");
  DispatchQueue::main().asyncAfter(2.0, note("main@2"));
  DispatchQueue::global().asyncAfter(1.0, note("global@1"));
  serial->asyncAfter(1.0, note("serial@1"));
  DispatchQueue::main().async(note("main@0"));
  DispatchQueue::global(QualityOfService::background).async(note("background@0"));
  serial->async(note("serial@0"));
  DispatchQueue::main().asyncAfter(1.0, note("main@1"));

  EXPECT_TRUE(order.empty()) << "nothing runs until the simulation is driven";
  Simulation::runUntilIdle();
  // Only the items due at time 0 run, in the order they were submitted whatever their queue; the
  // three delayed ones wait.
  EXPECT_EQ(order, (std::vector<std::string>{"main@0", "background@0", "serial@0"}));
  EXPECT_DOUBLE_EQ(Simulation::virtualTime(), 0.0);

  order.clear();
  Simulation::advance(1.5);
  // Advancing 1.5 runs the three items due at 1.0 in submission order; main@2 stays pending, which
  // gives the count of 1.
  EXPECT_EQ(order, (std::vector<std::string>{"global@1", "serial@1", "main@1"}));
  EXPECT_DOUBLE_EQ(Simulation::virtualTime(), 1.5);
  EXPECT_EQ(Simulation::pendingCount(), 1u);

  order.clear();
  Simulation::advance(10);
  EXPECT_EQ(order, (std::vector<std::string>{"main@2"}));
  // advance adds to virtual time: 1.5 + 10 = 11.5.
  EXPECT_DOUBLE_EQ(Simulation::virtualTime(), 11.5);
}

TEST_F(SimulatedDispatch, AdvanceMovesTheClockToEachItemAndRunsWhatItSchedules) {
  std::vector<double> seen;
  DispatchQueue::main().asyncAfter(3.0, [&] {
    seen.push_back(Clock::monotonic());
    // Scheduled for a time inside the advanced window: runs in the same advance.
    DispatchQueue::main().asyncAfter(1.0, [&] { seen.push_back(Clock::monotonic()); });
    // Scheduled for now: runs in the same advance, before the one above.
    DispatchQueue::global().async([&] { seen.push_back(-Clock::monotonic()); });
    // Beyond the window: waits.
    DispatchQueue::main().asyncAfter(5.0, [&] { seen.push_back(100); });
  });
  Simulation::advance(5.0);
  // Trace: the outer block runs at 3.0. The global block due now runs next, also at 3.0, and is
  // recorded negated to tell it apart. The block due at 3 + 1 = 4 falls inside the 5-second
  // window, and the one due at 8 waits.
  EXPECT_EQ(seen, (std::vector<double>{3.0, -3.0, 4.0}));
  EXPECT_EQ(Simulation::pendingCount(), 1u);
  Simulation::advance(3.0);
  // A further 3 seconds reaches 8, where the last block is due.
  EXPECT_EQ(seen.back(), 100);
}

TEST_F(SimulatedDispatch, RunUntilIdleRunsChainsForNowButNeverMovesTheClock) {
  int depth = 0;
  std::function<void()> chain = [&] {
    if (++depth < 50) DispatchQueue::main().async(chain);
  };
  DispatchQueue::main().async(chain);
  DispatchQueue::main().asyncAfter(0.001, [&] { depth = -1000; });
  // Each run queues the chain again for now, so runUntilIdle keeps going until depth reaches 50,
  // while the block due at 0.001 never runs.
  Simulation::runUntilIdle();
  EXPECT_EQ(depth, 50);
  EXPECT_EQ(Simulation::virtualTime(), 0.0);
  EXPECT_EQ(Simulation::pendingCount(), 1u);
}

TEST_F(SimulatedDispatch, ClocksFollowVirtualTime) {
  const Date start = Clock::now();
  EXPECT_DOUBLE_EQ(start.timeIntervalSince1970(), 1767225600.0);  // 2026-01-01T00:00:00Z
  EXPECT_EQ(Clock::monotonic(), 0.0);
  Simulation::advance(0.25);
  EXPECT_DOUBLE_EQ(Clock::now().timeIntervalSinceReferenceDate,
                   start.timeIntervalSinceReferenceDate + 0.25);
  EXPECT_DOUBLE_EQ(Clock::monotonic(), 0.25);
  Simulation::reset();
  EXPECT_EQ(Clock::now(), start);
  EXPECT_EQ(Clock::monotonic(), 0.0);
}

TEST_F(SimulatedDispatch, FractionalStepsAddUpExactly) {
  int fired = 0;
  DispatchQueue::main().asyncAfter(1.0, [&] { ++fired; });
  // Ten steps of 0.1 must reach the item due at 1.0, even though adding 0.1 ten times in doubles
  // does not give exactly 1.0.
  for (int i = 0; i < 10; ++i) Simulation::advance(0.1);
  EXPECT_EQ(fired, 1);
}

TEST_F(SimulatedDispatch, CurrentQueueIsTheOneRunningTheBlock) {
  auto serial = DispatchQueue::makeSerial("test.analysis");
  std::vector<const DispatchQueue*> seen;
  auto record = [&] { seen.push_back(DispatchQueue::current()); };
  EXPECT_EQ(DispatchQueue::current(), nullptr);
  DispatchQueue::main().async(record);
  DispatchQueue::global(QualityOfService::userInteractive).async(record);
  serial->async([&] {
    record();
    EXPECT_TRUE(serial->isCurrent());
    EXPECT_FALSE(DispatchQueue::main().isCurrent());
    // A block started from inside another runs with its own queue.
    DispatchQueue::main().async([&] { EXPECT_TRUE(DispatchQueue::main().isCurrent()); });
  });
  Simulation::runUntilIdle();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], &DispatchQueue::main());
  EXPECT_EQ(seen[1], &DispatchQueue::global(QualityOfService::userInteractive));
  EXPECT_NE(seen[1], &DispatchQueue::global(QualityOfService::background));
  EXPECT_EQ(seen[2], serial.get());
  EXPECT_EQ(DispatchQueue::current(), nullptr);
  EXPECT_EQ(serial->label(), "test.analysis");
  EXPECT_TRUE(serial->isSerial());
  EXPECT_FALSE(DispatchQueue::global().isSerial());
}

TEST_F(SimulatedDispatch, AsyncOrRunHereQueuesLikeAsync) {
  // Virtual time keeps every block in the queues' order: nothing runs on the caller's thread.
  auto serial = DispatchQueue::makeSerial("test.handover");
  std::vector<int> order;
  serial->asyncOrRunHere([&] {
    EXPECT_TRUE(serial->isCurrent());
    order.push_back(1);
  });
  serial->async([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  Simulation::runUntilIdle();
  // The handed-over block keeps its place ahead of the async one queued after it.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SimulatedDispatch, CancelledWorkItemNeverRunsAndIsNotPending) {
  int ran = 0;
  auto kept = std::make_shared<WorkItem>([&] { ++ran; });
  auto cancelledEarly = std::make_shared<WorkItem>([&] { ran += 100; });
  auto cancelledByPeer = std::make_shared<WorkItem>([&] { ran += 1000; });
  DispatchQueue::main().asyncAfter(1.0, kept);
  DispatchQueue::main().asyncAfter(1.0, cancelledEarly);
  // This block is queued before cancelledByPeer, so it runs first and cancels it in time.
  DispatchQueue::main().async([&] { cancelledByPeer->cancel(); });
  DispatchQueue::main().async(cancelledByPeer);
  cancelledEarly->cancel();
  // Four items were queued; the one cancelled early no longer counts, which leaves 3.
  EXPECT_EQ(Simulation::pendingCount(), 3u);
  Simulation::advance(2.0);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(cancelledEarly->isCancelled());
  EXPECT_FALSE(kept->isCancelled());
  EXPECT_EQ(Simulation::pendingCount(), 0u);
}

TEST_F(SimulatedDispatch, SerialQueueWithPendingWorkOutlivesItsHandle) {
  bool ran = false;
  std::weak_ptr<DispatchQueue> weak;
  {
    auto serial = DispatchQueue::makeSerial("test.short-lived");
    weak = serial;
    serial->asyncAfter(1.0, [&] { ran = DispatchQueue::current() != nullptr; });
  }
  // The pending block keeps the queue alive after its last handle is dropped; once the block has
  // run, the queue is freed.
  EXPECT_FALSE(weak.expired());
  Simulation::advance(1.0);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(weak.expired());
}

TEST_F(SimulatedDispatch, ResetDropsEverythingAndReleasesCaptures) {
  auto token = std::make_shared<int>(7);
  std::weak_ptr<int> watch = token;
  int ran = 0;
  DispatchQueue::main().asyncAfter(5.0, [token, &ran] { ++ran; });
  DispatchQueue::global().asyncAfter(0.5, [token, &ran] { ++ran; });
  token.reset();
  Simulation::advance(1.0);
  // Only the global block due at 0.5 ran; the main one due at 5 still holds a copy of token, so
  // reset() is what frees it.
  EXPECT_EQ(ran, 1);
  Simulation::reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Simulation::pendingCount(), 0u);
  EXPECT_EQ(Simulation::virtualTime(), 0.0);
  Simulation::advance(10);
  // After reset the dropped block never runs, even past its old due time.
  EXPECT_EQ(ran, 1);
}

TEST_F(SimulatedDispatch, NegativeOrNanDelaysRunNow) {
  std::vector<int> seen;
  DispatchQueue::main().asyncAfter(-3.0, [&] { seen.push_back(1); });
  DispatchQueue::main().asyncAfter(std::nan(""), [&] { seen.push_back(2); });
  Simulation::runUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(SimulatedDispatch, RunMainOnceStepsToTheNextDueItemWithinTheWait) {
  int fired = 0;
  DispatchQueue::main().asyncAfter(3.0, [&] { ++fired; });
  // With an item due at 3, a one-second wait moves the clock to 1.0 and runs nothing; a ten-second
  // wait stops at the item's due time of 3.0 rather than running the full wait.
  Runtime::runMainOnce(1.0);
  EXPECT_EQ(fired, 0);
  EXPECT_DOUBLE_EQ(Simulation::virtualTime(), 1.0);
  Runtime::runMainOnce(10.0);
  EXPECT_EQ(fired, 1);
  EXPECT_DOUBLE_EQ(Simulation::virtualTime(), 3.0);
}

}  // namespace
