#pragma once
// The app-analytics and crash-report suite, configured at launch.
// Stand-in for an outside service that does not exist on this platform: it accepts its calls,
// logs one line when started and remembers what it was told (for tests). Credentials given to it
// are never logged.

#include <atomic>

namespace platform::outside {

class CrashReportSuite {
 public:
  static CrashReportSuite& shared();
  // Configures the suite with its default configuration.
  void configure();
  bool isConfigured() const { return configured_.load(); }

 private:
  std::atomic<bool> configured_{false};
};

}  // namespace platform::outside
