/*
 * Sends values and posts notifications from several threads while other threads subscribe, cancel,
 * add and remove observers, then checks the counts that result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Publisher.h"

namespace pf = platform::foundation;

// Values set on one thread while others subscribe, read and cancel: every handler sees a
// value that was set, and the sanitizer sees no race.
TEST(PublisherThreaded, SetSubscribeAndCancelOnSeveralThreads) {
  pf::Published<int> value(0);
  pf::PassthroughSubject<int> subject;
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  auto subscriber = [&] {
    while (!done.load()) {
      // a and b are dropped at the end of each pass, so each subscriber subscribes and cancels
      // many times while values arrive; only 1 to 5000 are sent, so any negative value counts as
      // bad.
      auto a = value.sink([&](const int& v) { bad += v < 0; });
      auto b = subject.sink([&](const int& v) { bad += v < 0; });
      bad += value.value() < 0;
    }
  };
  std::thread threads[] = {std::thread(subscriber), std::thread(subscriber)};
  for (int i = 1; i <= 5000; ++i) {
    value = i;
    subject.send(i);
  }
  done = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(value.value(), 5000);
}

TEST(PublisherThreaded, NotificationsPostedFromSeveralThreadsReachEachObserverOnce) {
  pf::NotificationCenter center;
  std::atomic<int> received{0};
  const auto token = center.addObserver("n", [&](const pf::Notification&) { ++received; });
  auto poster = [&] {
    for (int i = 0; i < 1000; ++i) center.post("n");
  };
  auto churn = [&] {
    // Adds and at once removes an observer with no handler, churning the observer list while posts
    // run.
    for (int i = 0; i < 1000; ++i) center.removeObserver(center.addObserver("n", nullptr));
  };
  std::thread threads[] = {std::thread(poster), std::thread(poster), std::thread(churn)};
  for (auto& t : threads) t.join();
  center.removeObserver(token);
  center.post("n");
  // Two posters × 1000 posts reach the one lasting observer 2000 times; the post after its removal
  // adds nothing.
  EXPECT_EQ(received.load(), 2000);
}
