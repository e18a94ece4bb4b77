// Keyboard snapshots from notifications and the rule that decides which ones are reported.

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/KeyboardNotifications.h"
#include "views/KeyboardTracker.h"

using namespace sentrova;
namespace fd = platform::foundation;
namespace ui = platform::ui;
namespace kn = platform::ui::KeyboardNotification;

namespace {

// A keyboard notification whose end frame starts `height` points above the 844-point screen's
// bottom.
void post(const char* name, double height, bool withDuration = true) {
  fd::UserInfo info{{kn::frameEndKey, ui::Rect{0, 844 - height, 390, height}},
                    {kn::animationCurveKey, 7u}};
  if (withDuration) info[kn::animationDurationKey] = 0.25;
  fd::NotificationCenter::defaultCenter().post(name, {}, info);
}

TEST(KeyboardTracker, ReportsSettledHeightsOnly) {
  KeyboardTracker tracker;
  std::vector<std::pair<double, bool>> reports;
  std::vector<Keyboard::State> states;
  tracker.start([&](const Keyboard& k, bool first) {
    reports.emplace_back(k.height, first);
    states.push_back(k.state);
  });
  post(kn::willShow, 336);
  post(kn::didShow, 336);          // same frame: not again
  post(kn::willChangeFrame, 346);  // 10 points: not reported
  post(kn::willChangeFrame, 357);  // 11 points from the last value: reported
  post(kn::willShow, 300, false);  // no duration: ignored entirely
  post(kn::willHide, -10);         // below the screen: down, always reported
  post(kn::didHide, -10);
  EXPECT_EQ(reports, (std::vector<std::pair<double, bool>>{
                         {336, true}, {357, false}, {-10, false}, {-10, false}}));
  EXPECT_EQ(states.front(), Keyboard::State::up);
  EXPECT_EQ(states.back(), Keyboard::State::down);
  ASSERT_TRUE(tracker.keyboard());
  EXPECT_EQ(tracker.keyboard()->options, (7u << 16) | Keyboard::beginFromCurrentState);
  EXPECT_DOUBLE_EQ(tracker.keyboard()->duration, 0.25);
}

TEST(KeyboardTracker, StopsListeningWhenGone) {
  int reports = 0;
  {
    KeyboardTracker tracker;
    tracker.start([&](const Keyboard&, bool) { ++reports; });
    tracker.start([&](const Keyboard&, bool) { reports += 10; });  // the last completion wins
    post(kn::willShow, 336);
  }
  post(kn::willShow, 200);
  EXPECT_EQ(reports, 10);
}

}  // namespace
