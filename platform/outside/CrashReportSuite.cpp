/*
 * Keeps one process-wide suite that only logs, and only on its first configure call.
 */
#include "platform/outside/CrashReportSuite.h"

#include "platform/foundation/Log.h"

namespace platform::outside {

using foundation::log;

CrashReportSuite& CrashReportSuite::shared() {
  static auto* suite = new CrashReportSuite();
  return *suite;
}

void CrashReportSuite::configure() {
  // exchange returns the old flag, so a repeated or concurrent call returns without logging.
  if (configured_.exchange(true)) return;
  log("Crash reports: configured (no crash service on this platform)");
}

}  // namespace platform::outside
