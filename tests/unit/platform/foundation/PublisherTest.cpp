/*
 * Checks Published and PassthroughSubject. Published replays its current value to each new sink,
 * then passes on every assignment, even one that repeats the value. PassthroughSubject only
 * forwards send() calls made while a subscriber is attached. A subscription ends when its
 * Cancellable is cancelled or destroyed, or when the Subscriptions bag holding it is cleared.
 * Cancelling after the publisher is gone must not fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Publisher.h"

namespace pf = platform::foundation;

TEST(Published, NewSubscriberGetsTheCurrentValueAtOnceThenEveryLaterOne) {
  pf::Published<bool> isLoaded(false);
  std::vector<bool> seen;
  pf::Cancellable c = isLoaded.sink([&](const bool& v) { seen.push_back(v); });
  EXPECT_EQ(seen, std::vector<bool>{false});
  isLoaded = true;
  isLoaded.set(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(isLoaded.value());
}

TEST(Published, SubscriberReadingTheValueInItsHandlerSeesTheNewOne) {
  pf::Published<int> count(0);
  std::vector<int> readInside;
  // The handler reads value() rather than its argument, showing that the stored value is updated
  // before any subscriber is called.
  auto c = count.sink([&](const int&) { readInside.push_back(count.value()); });
  count = 5;
  EXPECT_EQ(readInside, (std::vector<int>{0, 5}));
}

TEST(Published, CancelledOrDestroyedSubscriptionsHearNothing) {
  pf::Published<int> value(1);
  int a = 0, b = 0, c = 0;
  pf::Subscriptions bag;
  auto subA = value.sink([&](const int&) { ++a; });
  value.sink([&](const int&) { ++b; }).store(bag);
  {
    auto subC = value.sink([&](const int&) { ++c; });
  }
  subA.cancel();
  subA.cancel();  // twice is harmless
  value = 2;
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 1);
  bag.clear();
  value = 3;
  EXPECT_EQ(b, 2);
}

TEST(Published, HandlerMayCancelALaterSubscriberOrSetAgain) {
  pf::Published<int> value(0);
  std::vector<std::string> calls;
  pf::Cancellable second;
  auto first = value.sink([&](const int& v) {
    calls.push_back("first " + std::to_string(v));
    if (v == 1) second.cancel();
    if (v == 1) value = 2;  // re-entrant set
  });
  second = value.sink([&](const int& v) { calls.push_back("second " + std::to_string(v)); });
  value = 1;
  // Trace: subscribing gives "first 0" and "second 0". Setting 1 calls first, which cancels second
  // and then sets 2 from inside, so second never hears 1 or 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 0", "second 0", "first 1", "first 2"}));
}

TEST(Published, SubscriptionOutlivingThePublisherIsSafeToCancel) {
  pf::Cancellable c;
  {
    pf::Published<int> value(0);
    c = value.sink([](const int&) {});
  }
  c.cancel();
}

TEST(PassthroughSubject, HasNoCurrentValueAndSendsToTheSubscribersOfTheMoment) {
  pf::PassthroughSubject<std::string> subject;
  subject.send("before anyone listens");
  std::vector<std::string> seen;
  auto c = subject.sink([&](const std::string& v) { seen.push_back(v); });
  EXPECT_TRUE(seen.empty());
  subject.send("a");
  subject.send("b");
  c.cancel();
  subject.send("c");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}
