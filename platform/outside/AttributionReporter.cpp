/*
 * Records the attribution set-up and counts subsession starts and ends in atomics. `start` takes
 * effect only once, and it only logs whether a configuration was given.
 */
#include "platform/outside/AttributionReporter.h"

#include "platform/foundation/Log.h"

namespace platform::outside {

using foundation::log;

std::optional<AttributionConfig> AttributionConfig::make(std::string appToken,
                                                         std::string environment,
                                                         bool allowSuppressLogLevel) {
  // An empty app token yields no configuration, so `start` then logs that it started without one.
  if (appToken.empty()) return std::nullopt;
  return AttributionConfig{std::move(appToken), std::move(environment), allowSuppressLogLevel, 0};
}

AttributionReporter& AttributionReporter::shared() {
  static auto* reporter = new AttributionReporter();
  return *reporter;
}

void AttributionReporter::start(const std::optional<AttributionConfig>& config) {
  // Because of the exchange, only the first call proceeds, even across threads; later calls change
  // nothing.
  if (started_.exchange(true)) return;
  configured_.store(config.has_value());
  if (config) {
    log("Attribution: started in the " + config->environment + " environment, log level " +
        std::to_string(config->logLevel));
  } else {
    log("Attribution: started without a configuration");
  }
}

void AttributionReporter::trackSubsessionStart() { starts_.fetch_add(1); }

void AttributionReporter::trackSubsessionEnd() { ends_.fetch_add(1); }

}  // namespace platform::outside
