/*
 * Logs two analytics events from separate threads while a third reinstalls the recording reporter,
 * then pumps the main queue until both reports arrive and checks that each was delivered on the
 * main queue.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Runtime.h"
#include "platform/outside/RecordingAnalyticsReporter.h"
#include "services/AnalyticsManager.h"

namespace pf = platform::foundation;
namespace po = platform::outside;
using sentrova::AnalyticsManager;

// Events logged on other threads are reported on the main queue, while the reporter is swapped.
TEST(AnalyticsThreaded, EventsLoggedOnOtherThreadsAreReportedOnTheMainQueue) {
  auto reporter = std::make_shared<po::RecordingAnalyticsReporter>();
  po::AnalyticsReporter::install(reporter);
  std::thread loggers[] = {
      std::thread([] { AnalyticsManager::log(AnalyticsManager::Event::firstOpen); }),
      std::thread([] { AnalyticsManager::log(AnalyticsManager::Event::onboarding1); }),
      std::thread([&] { po::AnalyticsReporter::install(reporter); }),
  };
  for (auto& t : loggers) t.join();
  // Reports are delivered only on the main queue, so it is pumped here for up to 10 seconds.
  const double deadline = pf::Clock::monotonic() + 10;
  while (reporter->reports().size() < 2 && pf::Clock::monotonic() < deadline)
    pf::Runtime::runMainOnce(0.05);
  // Uninstalled before the assertions, so a failing check leaves no reporter installed.
  po::AnalyticsReporter::install(nullptr);

  const auto reports = reporter->reports();
  ASSERT_EQ(reports.size(), 2u);
  for (const auto& r : reports) EXPECT_EQ(r.queue, pf::DispatchQueue::main().label()) << r.event;
}
