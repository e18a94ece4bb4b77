/*
 * Checks NotificationCenter delivery. Observers are called only for their name, in the order they
 * registered, and object and userInfo are present only when post() was given them. A removal takes
 * effect even in the middle of a post. An observer may post or register while it is being called,
 * and observers added during a post wait for the next one. defaultCenter() returns one shared
 * instance.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"

namespace pf = platform::foundation;

TEST(NotificationCenter, DeliversToObserversOfTheNameInOrderOfRegistration) {
  pf::NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver("a", [&](const pf::Notification& n) { calls.push_back("1 " + n.name); });
  center.addObserver("b", [&](const pf::Notification& n) { calls.push_back("2 " + n.name); });
  center.addObserver("a", [&](const pf::Notification& n) { calls.push_back("3 " + n.name); });
  center.post("a");
  // The observer of "b" is skipped, so the observers of "a" run in registration order with nothing
  // in between.
  EXPECT_EQ(calls, (std::vector<std::string>{"1 a", "3 a"}));
}

TEST(NotificationCenter, CarriesObjectAndUserInfoOnlyWhenGiven) {
  pf::NotificationCenter center;
  std::vector<pf::Notification> got;
  center.addObserver("n", [&](const pf::Notification& n) { got.push_back(n); });
  center.post("n");
  center.post("n", std::string("sender"), pf::UserInfo{{"count", 3}});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FALSE(got[0].object.has_value());
  EXPECT_FALSE(got[0].userInfo.has_value());
  EXPECT_EQ(std::any_cast<std::string>(got[1].object), "sender");
  EXPECT_EQ(std::any_cast<int>(got[1].userInfo->at("count")), 3);
}

TEST(NotificationCenter, RemovedObserverIsNotCalledEvenWithinTheSamePost) {
  pf::NotificationCenter center;
  int later = 0;
  pf::ObserverToken laterToken;
  // The first observer removes the second before the second's turn within the same post, so later
  // must stay 0 across both posts.
  center.addObserver("n", [&](const pf::Notification&) { center.removeObserver(laterToken); });
  laterToken = center.addObserver("n", [&](const pf::Notification&) { ++later; });
  center.post("n");
  center.post("n");
  EXPECT_EQ(later, 0);
  center.removeObserver(laterToken);  // removing twice is harmless
  // A default-constructed token names no observer, and removing it is expected to do nothing.
  center.removeObserver(pf::ObserverToken{});
}

TEST(NotificationCenter, ObserverMayPostAndRegisterWhileBeingCalled) {
  pf::NotificationCenter center;
  std::vector<std::string> calls;
  center.addObserver("outer", [&](const pf::Notification&) {
    calls.push_back("outer");
    center.addObserver("outer", [&](const pf::Notification&) { calls.push_back("added"); });
    center.post("inner");
  });
  center.addObserver("inner", [&](const pf::Notification&) { calls.push_back("inner"); });
  center.post("outer");
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));  // added ones wait
  EXPECT_EQ(&pf::NotificationCenter::defaultCenter(), &pf::NotificationCenter::defaultCenter());
}
