/*
 * Checks the shared battery monitor in two phases. While its activateMotitoring flag is off,
 * battery changes produce neither callbacks nor logs. Once the flag is on, it logs one line per
 * battery state and calls the unplugged closure only for the unplugged state, before writing that
 * log line.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "services/BatteryMonitor.h"

namespace sentrova::testing {

using platform::device::BatteryState;

class BatteryMonitorTest : public EngineTest {};

TEST_F(BatteryMonitorTest, ReportsAndLogsOnlyWhileActivated) {
  auto& monitor = BatteryMonitor::shared();
  std::vector<std::string> events;
  monitor.setUnplugged([&] {
    events.push_back("unplugged");
    EXPECT_EQ(countLines("Device is unplugged"), 0) << "reported before the log line";
  });
  device().battery().set(BatteryState::charging);
  device().battery().set(BatteryState::unplugged);
  Simulation::runUntilIdle();
  // The flag is still off here, so the two changes above leave no callback and no log line at all.
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(logs->lines().empty());

  // The atomic flag is set directly, and each state change below is followed by runUntilIdle so
  // its report is processed before the count.
  monitor.activateMotitoring.store(true);
  const std::pair<BatteryState, const char*> changes[] = {
      {BatteryState::charging, "Device is charging"},
      {BatteryState::full, "Device is fully charged"},
      {BatteryState::unplugged, "Device is unplugged"},
      {BatteryState::unknown, "Battery state is unknown"},
  };
  for (auto [state, line] : changes) {
    device().battery().set(state);
    Simulation::runUntilIdle();
    EXPECT_EQ(countLines(line), 1) << line;
  }
  // Of the four states, only unplugged reaches the closure.
  EXPECT_EQ(events, (std::vector<std::string>{"unplugged"}));
}

}  // namespace sentrova::testing
