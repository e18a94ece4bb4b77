#pragma once
// Usage events, reported to the analytics event reporter on the main queue.

#include <optional>
#include <string_view>

#include "platform/outside/AnalyticsReporter.h"

namespace sentrova {

class AnalyticsManager {
 public:
  enum class Event { firstOpen, onboarding1, onboarding2, onboarding3, onboarding4 };

  // The event's name as reported ("first_open", "onboarding_1" ... "onboarding_4").
  static std::string_view name(Event event);

  // Reports the event, once per call, asynchronously on the main queue; may be called from any
  // thread. Nothing is returned and failures are not seen.
  static void log(Event event,
                  std::optional<platform::outside::AnalyticsParameters> parameters = std::nullopt);

  AnalyticsManager() = delete;
};

}  // namespace sentrova
