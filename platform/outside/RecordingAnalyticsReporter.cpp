#include "platform/outside/RecordingAnalyticsReporter.h"

#include "platform/foundation/Dispatch.h"

namespace platform::outside {

void RecordingAnalyticsReporter::activate(const std::string& apiKey) {
  std::lock_guard lock(mutex_);
  activations_.push_back(apiKey);
}

void RecordingAnalyticsReporter::report(const std::string& event,
                                        const std::optional<AnalyticsParameters>& parameters) {
  const auto* queue = foundation::DispatchQueue::current();
  std::lock_guard lock(mutex_);
  reports_.push_back(Report{event, parameters, queue ? queue->label() : std::string()});
}

std::vector<RecordingAnalyticsReporter::Report> RecordingAnalyticsReporter::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

std::vector<std::string> RecordingAnalyticsReporter::activations() const {
  std::lock_guard lock(mutex_);
  return activations_;
}

}  // namespace platform::outside
