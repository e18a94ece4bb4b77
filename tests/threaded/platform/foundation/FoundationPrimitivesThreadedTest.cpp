// Guarded values, generation tokens and the main-thread check with real threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Generation.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Runtime.h"

using namespace platform::foundation;

namespace {

// Four threads each add their index to sum and 1 to count 5000 times under one lock; with no lost
// update, count is 20000 and sum is 5000 × (0+1+2+3) = 30000.
TEST(GuardedThreaded, LockedUpdatesFromManyThreadsAreNotLost) {
  struct Totals {
    long sum = 0;
    int count = 0;
  };
  Guarded<Totals> totals;
  constexpr int kThreads = 4;
  constexpr int kEach = 5000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        auto access = totals.lock();
        access->sum += t;  // two fields changed under one lock stay consistent
        access->count += 1;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // with reads a copy of the value under the lock after every thread has joined.
  const Totals result = totals.with([](const Totals& value) { return value; });
  EXPECT_EQ(result.count, kThreads * kEach);
  EXPECT_EQ(result.sum, static_cast<long>(kEach) * (0 + 1 + 2 + 3));
}

TEST(GuardedThreaded, WaitReleasesTheLockUntilTheValueIsReady) {
  Guarded<std::deque<int>> queue;
  std::condition_variable changed;
  std::thread producer([&] {
    for (int i = 1; i <= 3; ++i) {
      // The temporary lock is released at the end of the statement, before notify_all, so the
      // waiting thread can take it.
      queue.lock()->push_back(i);
      changed.notify_all();
    }
  });
  {
    auto access = queue.lock();
    // wait must release the lock while it sleeps: if it held it, the producer's lock() would block
    // and the test would hang.
    access.wait(changed, [](const std::deque<int>& q) { return q.size() == 3; });
    EXPECT_EQ(access->back(), 3);
  }
  producer.join();
  auto access = queue.lock();
  EXPECT_FALSE(access.waitFor(changed, std::chrono::milliseconds(5), [](const std::deque<int>& q) {
    return q.size() == 4;
  })) << "nobody adds a fourth: the wait gives up";
}

TEST(GenerationThreaded, WorkerSeesItsTokenGoStale) {
  Generation generation;
  const Generation::Token token = generation.next();
  std::atomic<bool> started{false};
  std::thread worker([&] {
    started = true;
    while (token.isCurrent()) std::this_thread::yield();
  });
  while (!started) std::this_thread::yield();
  // Invalidating after the worker has started means the worker is spinning on a current token and
  // must see the change made on this thread to leave its loop.
  generation.invalidate();
  worker.join();  // returns only once the worker saw its token stale
  EXPECT_FALSE(token.isCurrent());
}

TEST(MainThreadThreaded, OnlyTheProcessThreadAndTheMainQueueAreMain) {
  EXPECT_TRUE(isMainThread());
  bool onThread = true;
  // isMainThread is false on a plain std::thread and in a global queue's block; only the test's
  // own thread and the main-queue blocks it pumps count.
  std::thread([&] { onThread = isMainThread(); }).join();
  EXPECT_FALSE(onThread);

  std::promise<bool> onGlobal;
  DispatchQueue::global().async([&] { onGlobal.set_value(isMainThread()); });
  EXPECT_FALSE(onGlobal.get_future().get());

  // -1 marks not yet run, so the pump loop stops as soon as the main-queue block stores 1 or 0, or
  // after 10 s.
  std::atomic<int> onMain{-1};
  DispatchQueue::main().async([&] { onMain = isMainThread() ? 1 : 0; });
  const double limit = Clock::monotonic() + 10;
  while (onMain == -1 && Clock::monotonic() < limit) Runtime::runMainOnce(0.01);
  EXPECT_EQ(onMain, 1);
}

}  // namespace
