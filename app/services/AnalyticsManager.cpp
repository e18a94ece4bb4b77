/*
 * Turns each event into its reported name and hands the report to the shared reporter on the main
 * queue, whichever thread calls `log`.
 */
#include "services/AnalyticsManager.h"

#include <string>

#include "platform/foundation/Dispatch.h"

namespace sentrova {

std::string_view AnalyticsManager::name(Event event) {
  switch (event) {
    case Event::firstOpen:
      return "first_open";
    case Event::onboarding1:
      return "onboarding_1";
    case Event::onboarding2:
      return "onboarding_2";
    case Event::onboarding3:
      return "onboarding_3";
    case Event::onboarding4:
      return "onboarding_4";
  }
  // A value outside the enum falls through to an empty name.
  return {};
}

void AnalyticsManager::log(Event event,
                           std::optional<platform::outside::AnalyticsParameters> parameters) {
  platform::foundation::DispatchQueue::main().async(
      [eventName = std::string(name(event)), parameters = std::move(parameters)] {
        platform::outside::AnalyticsReporter::shared().report(eventName, parameters);
      });
}

}  // namespace sentrova
