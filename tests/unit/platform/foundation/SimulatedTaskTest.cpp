/*
 * Checks coroutine tasks on the simulated runtime. Task::detached starts the body on a global
 * queue once the simulation runs, sleepFor suspends on virtual time, and resumeOn moves the rest
 * of the body to the given queue. The tests also check that the body's lambda captures live until
 * the task ends. They are freed when the task finishes or when Simulation::reset() drops a
 * sleeping task.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/Task.h"
#include "support/DataDirTest.h"

using namespace platform::foundation;

namespace {

using SimulatedTask = SimulatedTest;

TEST_F(SimulatedTask, StartsOffMainSleepsOnVirtualTimeAndHopsToMain) {
  std::vector<std::string> steps;
  Task::detached([&]() -> Task {
    steps.push_back(std::string("start ") + DispatchQueue::current()->label());
    co_await sleepFor(2.0);
    steps.push_back("woke at " + std::to_string(static_cast<int>(Clock::monotonic())));
    co_await resumeOn(DispatchQueue::main());
    steps.push_back(DispatchQueue::main().isCurrent() ? "on main" : "not on main");
  });
  EXPECT_TRUE(steps.empty());
  Simulation::runUntilIdle();
  // The body starts on the default global queue and stops at its first sleep.
  EXPECT_EQ(steps, (std::vector<std::string>{"start global.default"}));
  Simulation::advance(1.9);
  EXPECT_EQ(steps.size(), 1u);
  Simulation::advance(0.1);
  // Reaching 2.0 wakes the task, and the hop to main runs within the same advance.
  EXPECT_EQ(steps, (std::vector<std::string>{"start global.default", "woke at 2", "on main"}));
  EXPECT_EQ(Simulation::pendingCount(), 0u);
}

TEST_F(SimulatedTask, DetachedBodyCapturesLiveUntilTheTaskEnds) {
  auto state = std::make_shared<int>(0);
  std::weak_ptr<int> watch = state;
  Task::detached(
      [state]() -> Task {
        for (int i = 0; i < 3; ++i) {
          co_await sleepFor(1.0);
          ++*state;  // reads the lambda's capture after every resumption
        }
      },
      QualityOfService::background);
  state.reset();
  Simulation::advance(2.5);
  ASSERT_FALSE(watch.expired());
  // At 2.5, two of the three one-second sleeps have ended, so state is 2 and the running task
  // still holds the capture.
  EXPECT_EQ(*watch.lock(), 2);
  Simulation::advance(1.0);
  // The third wake at 3.0 ends the body, which releases the last reference.
  EXPECT_TRUE(watch.expired());
}

TEST_F(SimulatedTask, ResetWhileSleepingFreesTheTask) {
  auto state = std::make_shared<int>(0);
  std::weak_ptr<int> watch = state;
  Task::detached([state]() -> Task {
    co_await sleepFor(60);
    ++*state;
  });
  state.reset();
  Simulation::advance(1);
  EXPECT_FALSE(watch.expired());
  Simulation::reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(SimulatedTask, TaskThatNeverSuspendsEndsCleanly) {
  auto state = std::make_shared<int>(0);
  std::weak_ptr<int> watch = state;
  Task::detached([state]() -> Task {
    ++*state;
    co_return;
  });
  state.reset();
  Simulation::runUntilIdle();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Simulation::pendingCount(), 0u);
}

TEST_F(SimulatedTask, ResumeOnSerialQueueRunsThere) {
  auto serial = DispatchQueue::makeSerial("test.task");
  const DispatchQueue* seen = nullptr;
  Task::detached([&]() -> Task {
    co_await resumeOn(*serial);
    seen = DispatchQueue::current();
  });
  Simulation::runUntilIdle();
  EXPECT_EQ(seen, serial.get());
}

}  // namespace
