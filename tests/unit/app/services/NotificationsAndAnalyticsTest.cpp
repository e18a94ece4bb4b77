/*
 * Tests NotificationManager channels, which post named notifications to the process-wide default
 * NotificationCenter, and AnalyticsManager, which hands events to the installed AnalyticsReporter
 * on the main queue. The notification tests add an observer, post, and remove the observer before
 * checking. The analytics fixture installs a recording reporter for each test and removes it
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Runtime.h"
#include "platform/outside/RecordingAnalyticsReporter.h"
#include "services/AnalyticsManager.h"
#include "services/NotificationManager.h"
#include "support/DataDirTest.h"

namespace pf = platform::foundation;
namespace po = platform::outside;
using sentrova::AnalyticsManager;
using sentrova::NotificationManager;

namespace {

// Each of the two history posts reaches the observer. The other channel has a different name, so
// its post is not received.
TEST(NotificationManager, HistoryRecordsInARowReachTheObserverEachTime) {
  auto& center = pf::NotificationCenter::defaultCenter();
  std::vector<pf::Notification> received;
  const auto token = center.addObserver("history_was_updated",
                                        [&](const pf::Notification& n) { received.push_back(n); });
  NotificationManager<>::historyWasUpdated().post();
  NotificationManager<>::historyWasUpdated().post();
  NotificationManager<>::somePapramsWasUpdated().post();
  // Removed before the checks, because the center is shared and the observer captures a local
  // vector.
  center.removeObserver(token);

  ASSERT_EQ(received.size(), 2u);
  for (const auto& n : received) {
    EXPECT_FALSE(n.object.has_value());
    EXPECT_FALSE(n.userInfo.has_value());
  }
  EXPECT_EQ(NotificationManager<>::somePapramsWasUpdated().name, "some_paprams_was_updated");
}

// User info is set only when a conversion exists and a value is passed. The posts therefore yield
// none, `count` 4, and none again.
TEST(NotificationManager, PayloadBecomesUserInfoOnlyWithAConversion) {
  NotificationManager<int> channel{"test_count_changed", {}, {}};
  std::vector<std::optional<pf::UserInfo>> received;
  auto& center = pf::NotificationCenter::defaultCenter();
  const auto token = center.addObserver(
      channel.name, [&](const pf::Notification& n) { received.push_back(n.userInfo); });
  channel.post({}, 3);  // no conversion: no user info
  channel.combineUserInfoDictionary = [](const int& v) { return pf::UserInfo{{"count", v}}; };
  channel.post({}, 4);
  channel.post();  // no value: no user info
  center.removeObserver(token);

  ASSERT_EQ(received.size(), 3u);
  EXPECT_FALSE(received[0].has_value());
  ASSERT_TRUE(received[1].has_value());
  EXPECT_EQ(std::any_cast<int>(received[1]->at("count")), 4);
  EXPECT_FALSE(received[2].has_value());
}

class AnalyticsManagerTest : public SimulatedTest {
 protected:
  void SetUp() override {
    SimulatedTest::SetUp();
    // The reporter is installed per test and removed in TearDown, so no other test reports into
    // it.
    po::AnalyticsReporter::install(reporter);
  }
  void TearDown() override {
    po::AnalyticsReporter::install(nullptr);
    SimulatedTest::TearDown();
  }
  std::shared_ptr<po::RecordingAnalyticsReporter> reporter =
      std::make_shared<po::RecordingAnalyticsReporter>();
};

// The event is logged from a background queue, but the recorded report names the main queue's
// label.
TEST_F(AnalyticsManagerTest, EventLoggedOffMainIsReportedOnTheMainQueue) {
  pf::DispatchQueue::global(pf::QualityOfService::background).async([] {
    AnalyticsManager::log(AnalyticsManager::Event::firstOpen);
  });
  pf::Simulation::runUntilIdle();
  const auto reports = reporter->reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].event, "first_open");
  EXPECT_FALSE(reports[0].parameters.has_value());
  EXPECT_EQ(reports[0].queue, pf::DispatchQueue::main().label());
}

// Events are reported in call order, repeats included, and only once the main queue runs. The
// parameters passed with firstOpen reach the reporter as given.
TEST_F(AnalyticsManagerTest, EveryCallReportsItsEventNameWithItsParameters) {
  using Event = AnalyticsManager::Event;
  for (Event e : {Event::onboarding1, Event::onboarding2, Event::onboarding3, Event::onboarding4,
                  Event::onboarding1})
    AnalyticsManager::log(e);
  AnalyticsManager::log(Event::firstOpen, po::AnalyticsParameters{{"source", "test"}});
  EXPECT_TRUE(reporter->reports().empty());  // nothing before the main queue runs
  pf::Simulation::runUntilIdle();

  std::vector<std::string> names;
  for (const auto& r : reporter->reports()) names.push_back(r.event);
  EXPECT_EQ(names, (std::vector<std::string>{"onboarding_1", "onboarding_2", "onboarding_3",
                                             "onboarding_4", "onboarding_1", "first_open"}));
  EXPECT_EQ(reporter->reports().back().parameters, (po::AnalyticsParameters{{"source", "test"}}));
}

}  // namespace
