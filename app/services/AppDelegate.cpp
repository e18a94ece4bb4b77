#include "services/AppDelegate.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/outside/AnalyticsReporter.h"
#include "platform/outside/AttributionReporter.h"
#include "platform/outside/CrashReportSuite.h"
#include "platform/outside/JsonLinesAnalyticsReporter.h"
#include "platform/outside/SocialSdk.h"
#include "services/AnalyticsManager.h"
#include "services/AppTrackingTransparencyService.h"
#include "services/Defaults.h"
#include "services/ExperimentService.h"
#include "services/LocalizationManager.h"
#include "services/Reachability.h"
#include "services/ServiceSettings.h"

namespace sentrova {

namespace fd = platform::foundation;
namespace outside = platform::outside;
namespace ui = platform::ui;

// Each step runs in order on the launch call, and only the remote configuration loading runs off
// this thread. The analytics reporter is installed before `handleFirstOpen` logs, but that report
// is posted to the main queue anyway.
bool AppDelegate::didFinishLaunching(ui::Application&, const ui::LaunchOptions&) {
  // 1. Network monitor.
  Reachability::shared().start();
  // 2. Social-network SDK.
  outside::SocialSdk::shared().applicationDidFinishLaunching({});
  // 3. Analytics event reporter, with its key from the settings (skipped without one).
  if (auto key = ServiceSettings::value(ServiceSettings::kAnalyticsKey)) {
    // The reporter writes to a file under the state directory and becomes the shared reporter only
    // after it is activated with the key.
    auto reporter = std::make_shared<outside::JsonLinesAnalyticsReporter>(
        fd::Paths::stateDir() / outside::JsonLinesAnalyticsReporter::kFileName);
    reporter->activate(*key);
    outside::AnalyticsReporter::install(reporter);
  }
  // 4. App-analytics and crash-report suite.
  outside::CrashReportSuite::shared().configure();
  // 5. Install-attribution reporter (started unconfigured without a token).
  auto attribution = outside::AttributionConfig::make(
      ServiceSettings::value(ServiceSettings::kAttributionToken).value_or(""), "production", true);
  // `make` may give nothing, so the log level is set only on a made configuration, and `start`
  // receives the result either way.
  if (attribution) attribution->logLevel = 1;
  outside::AttributionReporter::shared().start(attribution);
  // 6. Translations: made on first use, which starts their loading.
  LocalizationManager::shared();
  // 7. Remote onboarding configuration, once.
  auto& experiments = ExperimentService::shared();
  // `exchange` returns the previous flag, so only the first caller to set it starts the detached
  // loading, and any later call skips it.
  if (!experiments.loadingStarted.exchange(true))
    fd::Task::detached([&experiments]() { return experiments.loadAllConfigs(); });
  // 8. Tracking permission, asked 1.0 s later.
  AppTrackingTransparencyService::shared().requestTracking(nullptr);
  // 9. First launch.
  handleFirstOpen();
  return true;
}

ui::SceneConfiguration AppDelegate::configurationForConnecting(ui::Application&,
                                                               ui::SceneSession& session,
                                                               const ui::ConnectionOptions&) {
  // Every scene gets the same configuration name, keeping the role of the connecting session.
  return {kSceneConfigurationName, session.role()};
}

void AppDelegate::handleFirstOpen() {
  Defaults defaults;
  // Only a stored false skips the report.
  if (defaults.firstOpen() == false) return;
  // False is written and synchronised before logging, so a later launch does not report
  // "first_open" again.
  defaults.setFirstOpen(false);
  fd::UserDefaults::standard().synchronize();
  AnalyticsManager::log(AnalyticsManager::Event::firstOpen);
}

}  // namespace sentrova
