/*
 * Tests Timer against simulated time from the SimulatedTest fixture, where Simulation::advance
 * moves the clock and runs whatever falls due, so fire counts and fire times can be checked
 * exactly without waiting. The cases cover repeating and one-shot timers, invalidation from
 * outside and from inside the block, a zero interval, and Simulation::reset. Where the scheduler
 * should be empty afterwards, Simulation::pendingCount confirms it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Runtime.h"
#include "support/DataDirTest.h"

using namespace platform::foundation;

namespace {

using SimulatedTimer = SimulatedTest;

// The block stops itself on its 999th call, so advancing 2000 seconds shows that invalidating from
// inside the block ends the run, with fires at 1.0, 2.0 … 999.0 and nothing left pending.
TEST_F(SimulatedTimer, RepeatingTimerOverAThousandSecondsFiresOnTheSecondOnMain) {
  std::vector<double> fires;
  int offMain = 0;
  auto timer = Timer::scheduled(1.0, true, [&](Timer& t) {
    fires.push_back(Clock::monotonic());
    if (!DispatchQueue::main().isCurrent()) ++offMain;
    if (fires.size() == 999) t.invalidate();
  });
  Simulation::advance(2000);
  ASSERT_EQ(fires.size(), 999u);
  // Exact equality holds because simulated time moves in whole steps here.
  EXPECT_EQ(fires.front(), 1.0);
  EXPECT_EQ(fires.back(), 999.0);
  EXPECT_EQ(offMain, 0);
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(Simulation::pendingCount(), 0u);
}

TEST_F(SimulatedTimer, OneShotTimerFiresOnceAndInvalidatesItself) {
  int fired = 0;
  auto timer = Timer::scheduled(0.5, false, [&](Timer&) { ++fired; });
  EXPECT_TRUE(timer->isValid());
  // 0.49 seconds is short of the 0.5 interval, so the block must not have run yet.
  Simulation::advance(0.49);
  EXPECT_EQ(fired, 0);
  Simulation::advance(10);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(SimulatedTimer, InvalidateStopsFiringAndReleasesTheBlock) {
  auto target = std::make_shared<int>(0);
  std::weak_ptr<int> watch = target;
  auto timer = Timer::scheduled(1.0, true, [target](Timer&) { ++*target; });
  // With the test's own reference gone, only the block's capture keeps target alive, so watch
  // shows whether the block itself still exists.
  target.reset();
  Simulation::advance(3.0);
  ASSERT_FALSE(watch.expired()) << "a scheduled timer keeps its block's captures alive";
  EXPECT_EQ(*watch.lock(), 3);
  timer->invalidate();
  // invalidate releases the block at once, not at the next tick.
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(Simulation::pendingCount(), 0u);
  Simulation::advance(5.0);
  timer->invalidate();  // twice is harmless
}

TEST_F(SimulatedTimer, UnreferencedTimerKeepsRunningUntilInvalidatedFromItsBlock) {
  auto target = std::make_shared<int>(0);
  std::weak_ptr<int> watch = target;
  // The returned handle is dropped at once, yet the timer keeps firing, so scheduling alone keeps
  // it running until the block invalidates it on its fourth call.
  Timer::scheduled(0.25, true, [target](Timer& t) {
    if (++*target == 4) t.invalidate();
  });
  target.reset();
  Simulation::advance(0.5);
  ASSERT_FALSE(watch.expired());
  // Two intervals of 0.25 fit in 0.5 seconds, giving a count of 2.
  EXPECT_EQ(*watch.lock(), 2);
  Simulation::advance(10);
  EXPECT_TRUE(watch.expired()) << "invalidating from inside the block releases it afterwards";
  EXPECT_EQ(Simulation::pendingCount(), 0u);
}

TEST_F(SimulatedTimer, ZeroIntervalCannotStallTheLoop) {
  int fired = 0;
  auto timer = Timer::scheduled(0, true, [&](Timer&) { ++fired; });
  // A zero interval must not fire while running until idle, and one millisecond must give exactly
  // 10 fires, so a zero interval is run as a small positive step and never re-fires in place.
  Simulation::runUntilIdle();
  EXPECT_EQ(fired, 0);
  Simulation::advance(0.001);
  EXPECT_EQ(fired, 10);
  timer->invalidate();
}

TEST_F(SimulatedTimer, ResetDropsScheduledTimers) {
  auto target = std::make_shared<int>(0);
  std::weak_ptr<int> watch = target;
  Timer::scheduled(1.0, true, [target](Timer&) { ++*target; });
  target.reset();
  // reset drops the timer and its block without an invalidate, freeing the last reference to
  // target.
  Simulation::reset();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
