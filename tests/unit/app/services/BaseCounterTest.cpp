/*
 * Tests a countdown that reports each remaining value and then a completion and a stop, driven by
 * a one-second repeating timer on the main run loop. A recorder captures each callback with its
 * virtual time and whether it ran on the main queue. Each test starts the counter the way its
 * owner does, with one tick at once, and then advances the simulated clock. The cases cover a full
 * 1000-count run, short and non-positive counts, cancellation and restart, and a counter with no
 * callbacks.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Runtime.h"
#include "services/BaseCounter.h"
#include "support/DataDirTest.h"

namespace pf = platform::foundation;
using sentrova::BaseCounter;

namespace {

using BaseCounterTest = SimulatedTest;

// What the counter reported, with the virtual time and whether it ran on the main queue.
struct Recorder {
  std::vector<std::string> events;
  std::vector<double> times;
  // Stays true only if every callback so far came on the main queue.
  bool allOnMain = true;

  void note(std::string event) {
    events.push_back(std::move(event));
    times.push_back(pf::Simulation::virtualTime());
    allOnMain = allOnMain && pf::DispatchQueue::main().isCurrent();
  }
  void attach(BaseCounter& counter) {
    counter.updated = [this](int n) { note(std::to_string(n)); };
    counter.completed = [this] { note("completed"); };
    counter.stopped = [this] { note("stopped"); };
  }
};

// The owner's part: a repeating 1 s timer on the main run loop, and the first tick at once.
void drive(const std::shared_ptr<BaseCounter>& counter) {
  // The timer's closure holds the counter, so the counter lives as long as the timer does.
  counter->timer =
      pf::Timer::scheduled(1.0, true, [counter](pf::Timer&) { counter->updateCounter(); });
  counter->updateCounter();
}

// Starts the counter from the main queue, as its owner does.
void driveOnMain(const std::shared_ptr<BaseCounter>& counter) {
  pf::DispatchQueue::main().async([counter] { drive(counter); });
  pf::Simulation::runUntilIdle();
}

TEST_F(BaseCounterTest, ThousandTicksEndNineHundredNinetyNineSecondsAfterTheStart) {
  auto counter = std::make_shared<BaseCounter>(1000);
  Recorder recorder;
  recorder.attach(*counter);
  std::weak_ptr<BaseCounter> weak = counter;
  bool stoppedSawTheEnd = false;
  // Replaces the recorder's stop handler so that, from inside the handler, it can check that the
  // timer is already cleared and the count is back at its start.
  counter->stopped = [&, raw = counter.get()] {
    recorder.note("stopped");
    stoppedSawTheEnd = raw->timer == nullptr && raw->counter() == 1000;
  };
  const double start = pf::Simulation::virtualTime();
  driveOnMain(counter);
  ASSERT_EQ(recorder.events, std::vector<std::string>{"999"});  // the first tick came at once
  counter.reset();                                              // only the timer holds it now

  // Ticks at 0, 1, …, 998 s give 999 values, counting 999 down to 1.
  pf::Simulation::advance(998.5);
  EXPECT_EQ(recorder.events.size(), 999u);
  EXPECT_EQ(recorder.events.back(), "1");
  pf::Simulation::advance(2000);

  ASSERT_EQ(recorder.events.size(), 1001u);
  EXPECT_EQ(recorder.events[999], "completed");
  EXPECT_EQ(recorder.events[1000], "stopped");
  // The 1000th tick comes at 999 s, because the first one came at 0.
  EXPECT_DOUBLE_EQ(recorder.times[1000] - start, 999.0);
  EXPECT_TRUE(stoppedSawTheEnd);
  EXPECT_TRUE(recorder.allOnMain);
  EXPECT_TRUE(weak.expired()) << "the final tick must let go of the counter";
}

TEST_F(BaseCounterTest, ShortCounts) {
  // A count of 2 reports 1 and then ends. A count of 1 ends on the first tick, and zero and
  // negative counts end at once in the same way. Afterwards the count reads its starting value, −5
  // included.
  const struct {
    int time;
    std::vector<std::string> events;
  } cases[] = {
      {2, {"1", "completed", "stopped"}},
      {1, {"completed", "stopped"}},
      {0, {"completed", "stopped"}},
      {-5, {"completed", "stopped"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    auto counter = std::make_shared<BaseCounter>(c.time);
    Recorder recorder;
    recorder.attach(*counter);
    driveOnMain(counter);
    pf::Simulation::advance(10);
    EXPECT_EQ(recorder.events, c.events);
    EXPECT_EQ(counter->timer, nullptr);
    EXPECT_EQ(counter->counter(), c.time);
  }
}

TEST_F(BaseCounterTest, CancelCallsNothingAndLeavesTheCounterReadyToRunAgain) {
  auto counter = std::make_shared<BaseCounter>(5);
  Recorder recorder;
  recorder.attach(*counter);
  driveOnMain(counter);
  pf::Simulation::advance(2);
  ASSERT_EQ(recorder.events, (std::vector<std::string>{"4", "3", "2"}));
  std::weak_ptr<pf::Timer> timer = counter->timer;

  // Cancel resets the count and drops the timer without calling any handler.
  counter->cancel();
  EXPECT_EQ(counter->counter(), 5);
  EXPECT_EQ(counter->timer, nullptr);
  pf::Simulation::advance(100);
  EXPECT_EQ(recorder.events.size(), 3u);
  // The old timer is either freed or no longer valid.
  EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());

  driveOnMain(counter);  // runs again from the start with a new timer
  pf::Simulation::advance(100);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"4", "3", "2", "4", "3", "2", "1", "completed", "stopped"}));
}

TEST_F(BaseCounterTest, CounterWithoutClosuresStopsItsTimerSilently) {
  auto counter = std::make_shared<BaseCounter>(3);
  driveOnMain(counter);
  std::weak_ptr<pf::Timer> timer = counter->timer;
  // The ticks at 0 and 1 s leave 1; the tick at 2 s ends the run.
  pf::Simulation::advance(1);
  EXPECT_EQ(counter->counter(), 1);
  pf::Simulation::advance(1);
  EXPECT_EQ(counter->timer, nullptr);
  EXPECT_EQ(counter->counter(), 3);
  EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
  // No scheduled work is left behind.
  EXPECT_EQ(pf::Simulation::pendingCount(), 0u);
}

}  // namespace
