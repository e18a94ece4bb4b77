#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/Task.h"

using namespace platform::foundation;

namespace {

// Waits (really) until a condition holds, at most a generous time.
class Latch {
 public:
  explicit Latch(int count) : count_(count) {}
  void countDown() {
    std::lock_guard lock(mutex_);
    if (--count_ <= 0) done_.notify_all();
  }
  bool wait(double seconds = 10) {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [&] { return count_ <= 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  int count_;
};

// Pumps the main queue on this thread until `done` or a generous limit.
bool pumpMainUntil(const std::function<bool()>& done, double seconds = 10) {
  const double limit = Clock::monotonic() + seconds;
  while (!done()) {
    if (Clock::monotonic() > limit) return false;
    Runtime::runMainOnce(0.01);
  }
  return true;
}

TEST(RealDispatch, RunsOnTheRealRuntime) { EXPECT_EQ(Runtime::kind(), RuntimeKind::real); }

TEST(RealDispatch, SerialQueueRunsOneAtATimeInOrder) {
  auto serial = DispatchQueue::makeSerial("test.serial");
  constexpr int kCount = 2000;
  std::vector<int> seen;  // touched only by the serial queue's blocks
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  Latch done(1);
  // Submitted from several threads at once: each thread's blocks keep their order.
  std::vector<std::thread> submitters;
  for (int t = 0; t < 4; ++t) {
    submitters.emplace_back([&, t] {
      for (int i = 0; i < kCount / 4; ++i) {
        serial->async([&, value = t * 100000 + i] {
          if (inside.fetch_add(1) != 0) overlapped = true;
          seen.push_back(value);
          inside.fetch_sub(1);
        });
      }
    });
  }
  for (auto& s : submitters) s.join();
  serial->async([&] { done.countDown(); });
  ASSERT_TRUE(done.wait());
  EXPECT_FALSE(overlapped.load());
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kCount));
  std::vector<int> last(4, -1);
  for (int v : seen) {
    EXPECT_GT(v % 100000, last[v / 100000]);
    last[v / 100000] = v % 100000;
  }
}

TEST(RealDispatch, SerialQueueKeepsDelayedOrderAndCurrent) {
  auto serial = DispatchQueue::makeSerial("test.delayed");
  std::vector<int> seen;
  std::atomic<int> wrongQueue{0};
  Latch done(1);
  for (int i = 0; i < 50; ++i) {
    serial->asyncAfter(0.02, [&, i] {
      if (!serial->isCurrent()) ++wrongQueue;
      seen.push_back(i);
      if (i == 49) done.countDown();
    });
  }
  ASSERT_TRUE(done.wait());
  EXPECT_EQ(wrongQueue.load(), 0);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
}

TEST(RealDispatch, DelayedJobDueSoonerIsNotHeldUpByOneDueLater) {
  // One pool thread sleeps until the next job is due: a job that comes due sooner than the one it
  // waits for must wake it. The far job would hold everything up for 30 seconds.
  auto farAway = std::make_shared<WorkItem>([] {});
  DispatchQueue::global().asyncAfter(30, farAway);
  auto serial = DispatchQueue::makeSerial("test.sooner");
  std::vector<double> order;
  Latch done(4);
  for (double delay : {0.2, 0.05, 0.15, 0.1}) {
    serial->asyncAfter(delay, [&, delay] {
      order.push_back(delay);
      done.countDown();
    });
  }
  ASSERT_TRUE(done.wait());
  EXPECT_EQ(order, (std::vector<double>{0.05, 0.1, 0.15, 0.2}));
  farAway->cancel();
}

TEST(RealDispatch, AsyncOrRunHereRunsOnTheCallerOnlyWhenTheQueueIsIdle) {
  auto serial = DispatchQueue::makeSerial("test.handover");
  const auto caller = std::this_thread::get_id();
  std::vector<std::string> order;  // written only as the serial queue
  Latch done(1);

  // Idle: runs at once, here, as the queue; what it submits to its own queue runs after it.
  bool ranHere = false;
  serial->asyncOrRunHere([&] {
    ranHere = std::this_thread::get_id() == caller && serial->isCurrent();
    order.push_back("here");
    serial->async([&] { order.push_back("submitted from it"); });
  });
  EXPECT_TRUE(ranHere);
  EXPECT_EQ(DispatchQueue::current(), nullptr);

  // Busy: queued behind the running block and whatever was submitted before, never run here.
  Latch release(1);
  serial->async([&] {
    order.push_back("running");
    release.wait();
  });
  serial->async([&] { order.push_back("queued before"); });
  std::atomic<bool> busyRanHere{false};
  serial->asyncOrRunHere([&] {
    busyRanHere = std::this_thread::get_id() == caller;
    order.push_back("queued");
    done.countDown();
  });
  release.countDown();
  ASSERT_TRUE(done.wait());
  EXPECT_FALSE(busyRanHere.load());
  EXPECT_EQ(order, (std::vector<std::string>{"here", "submitted from it", "running",
                                             "queued before", "queued"}));

  // The main and global queues always queue.
  std::atomic<int> ranOnCaller{0};
  Latch global(1);
  DispatchQueue::global().asyncOrRunHere([&] {
    if (std::this_thread::get_id() == caller) ++ranOnCaller;
    global.countDown();
  });
  bool mainRan = false;
  DispatchQueue::main().asyncOrRunHere([&] { mainRan = true; });
  EXPECT_FALSE(mainRan);
  ASSERT_TRUE(global.wait());
  ASSERT_TRUE(pumpMainUntil([&] { return mainRan; }));
  EXPECT_EQ(ranOnCaller.load(), 0);
}

TEST(RealDispatch, GlobalQueueRunsBlocksConcurrently) {
  // Two blocks that each wait for the other can only finish if they run at the same time.
  Latch both(2);
  std::atomic<int> finished{0};
  std::atomic<int> wrongQueue{0};
  for (int i = 0; i < 2; ++i) {
    DispatchQueue::global(QualityOfService::userInitiated).async([&] {
      if (DispatchQueue::current() != &DispatchQueue::global(QualityOfService::userInitiated)) {
        ++wrongQueue;
      }
      both.countDown();
      if (both.wait(5)) ++finished;
    });
  }
  const double limit = Clock::monotonic() + 10;
  while (finished.load() < 2 && Clock::monotonic() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(finished.load(), 2);
  EXPECT_EQ(wrongQueue.load(), 0);
}

TEST(RealDispatch, AsyncAfterWaitsAtLeastItsDelay) {
  const double start = Clock::monotonic();
  std::atomic<double> ranAt{0};
  Latch done(1);
  DispatchQueue::global().asyncAfter(0.05, [&] {
    ranAt = Clock::monotonic();
    done.countDown();
  });
  ASSERT_TRUE(done.wait());
  EXPECT_GE(ranAt.load() - start, 0.05);
}

TEST(RealDispatch, CancelledWorkItemNeverRuns) {
  std::atomic<int> ran{0};
  auto item = std::make_shared<WorkItem>([&] { ran += 100; });
  // Generous delays: the cancel must land before the item is due even on a loaded machine.
  DispatchQueue::global().asyncAfter(0.5, item);
  item->cancel();
  Latch done(1);
  DispatchQueue::global().asyncAfter(0.7, [&] {
    ++ran;
    done.countDown();
  });
  ASSERT_TRUE(done.wait());
  EXPECT_EQ(ran.load(), 1);
}

TEST(RealDispatch, MainQueueRunsOnlyWhenPumpedInOrder) {
  std::vector<int> seen;  // main queue only
  std::atomic<bool> onPumpingThread{true};
  const auto pumping = std::this_thread::get_id();
  std::thread other([&] {
    for (int i = 0; i < 100; ++i) {
      DispatchQueue::main().async([&, i] {
        if (std::this_thread::get_id() != pumping || !DispatchQueue::main().isCurrent()) {
          onPumpingThread = false;
        }
        seen.push_back(i);
      });
    }
  });
  other.join();
  EXPECT_TRUE(seen.empty());
  ASSERT_TRUE(pumpMainUntil([&] { return seen.size() == 100; }));
  EXPECT_TRUE(onPumpingThread.load());
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
}

TEST(RealDispatch, RunMainReturnsWhenStoppedFromAnotherThread) {
  std::atomic<int> ticks{0};
  // The stop comes from another thread once the loop has demonstrably run a few turns.
  auto timer = Timer::scheduled(0.01, true, [&](Timer&) {
    if (++ticks == 3) DispatchQueue::global().async([] { Runtime::stopMain(); });
  });
  Runtime::runMain();
  timer->invalidate();
  EXPECT_GE(ticks.load(), 3);
}

TEST(RealDispatch, RunMainOnceWaitsAtMostItsLimit) {
  const double start = Clock::monotonic();
  Runtime::runMainOnce(0.05);
  const double waited = Clock::monotonic() - start;
  EXPECT_GE(waited, 0.04);
  EXPECT_LT(waited, 5.0);
}

TEST(RealDispatch, RepeatingTimerFiresOnMainAndStopsWhenInvalidated) {
  auto target = std::make_shared<std::atomic<int>>(0);
  std::weak_ptr<std::atomic<int>> watch = target;
  Timer::scheduled(0.01, true, [target](Timer& t) {
    if (DispatchQueue::main().isCurrent() && ++*target == 5) t.invalidate();
  });
  target.reset();
  ASSERT_TRUE(pumpMainUntil([&] { return watch.expired(); }));
  Runtime::runMainOnce(0.05);
}

TEST(RealDispatch, TaskSleepsAndHopsToMain) {
  std::atomic<bool> startedOffMain{false};
  std::atomic<double> slept{0};
  std::atomic<bool> endedOnMain{false};
  Task::detached([&]() -> Task {
    startedOffMain = DispatchQueue::current() == &DispatchQueue::global();
    const double start = Clock::monotonic();
    co_await sleepFor(0.05);
    slept = Clock::monotonic() - start;
    co_await resumeOn(DispatchQueue::main());
    endedOnMain = DispatchQueue::main().isCurrent();
  });
  ASSERT_TRUE(pumpMainUntil([&] { return endedOnMain.load(); }));
  EXPECT_TRUE(startedOffMain.load());
  EXPECT_GE(slept.load(), 0.05);
}

TEST(RealDispatch, ExitWithWorkPendingDoesNotHang) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, not forked
  // The process ends while blocks are queued and running: the death test's child must exit.
  EXPECT_EXIT(
      {
        auto serial = DispatchQueue::makeSerial("test.exit");
        for (int i = 0; i < 100; ++i) {
          DispatchQueue::global().async(
              [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
          serial->asyncAfter(60, [] {});
        }
        DispatchQueue::main().asyncAfter(60, [] {});
        // A job that never ends must not hold up the exit either.
        std::atomic<bool> blocked{false};
        DispatchQueue::global(QualityOfService::background).async([&blocked] {
          blocked = true;
          for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
        while (!blocked) std::this_thread::yield();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

TEST(RealDispatch, TimerInvalidatedFromAnotherThreadWhileFiring) {
  for (int round = 0; round < 20; ++round) {
    auto target = std::make_shared<std::atomic<int>>(0);
    std::weak_ptr<std::atomic<int>> watch = target;
    auto timer = Timer::scheduled(0.0005, true, [target](Timer&) { ++*target; });
    target.reset();
    std::atomic<bool> invalidated{false};
    std::thread other([&] {
      while (!watch.expired() && watch.lock()->load() < 3) std::this_thread::yield();
      timer->invalidate();
      invalidated = true;
    });
    ASSERT_TRUE(pumpMainUntil([&] { return invalidated.load(); }));
    other.join();
    EXPECT_FALSE(timer->isValid());
    Runtime::runMainOnce(0.002);
    EXPECT_TRUE(watch.expired());
  }
}

}  // namespace

namespace {

TEST(RealDispatch, GlobalQueuesGrowWhenEveryThreadIsBusy) {
  // Many more jobs than processors, each waiting until all have started: only a pool that adds
  // threads when all are busy lets them finish.
  constexpr int kJobs = 24;
  Latch all(kJobs);
  std::atomic<int> finished{0};
  for (int i = 0; i < kJobs; ++i) {
    DispatchQueue::global(QualityOfService::utility).async([&] {
      all.countDown();
      if (all.wait(10)) ++finished;
    });
  }
  const double limit = Clock::monotonic() + 20;
  while (finished.load() < kJobs && Clock::monotonic() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(finished.load(), kJobs);
}

}  // namespace
