/*
 * Records every activation key and every report, in call order, in one guarded store. The readers
 * hand out copies of them.
 */
#include "platform/outside/RecordingAnalyticsReporter.h"

#include "platform/foundation/Dispatch.h"

namespace platform::outside {

void RecordingAnalyticsReporter::activate(const std::string& apiKey) {
  recorded_.lock()->activations.push_back(apiKey);
}

void RecordingAnalyticsReporter::report(const std::string& event,
                                        const std::optional<AnalyticsParameters>& parameters) {
  // The queue is looked up on the calling thread before locking. Off any dispatch queue the
  // recorded label is empty.
  const auto* queue = foundation::DispatchQueue::current();
  recorded_.lock()->reports.push_back(
      Report{event, parameters, queue ? queue->label() : std::string()});
}

std::vector<RecordingAnalyticsReporter::Report> RecordingAnalyticsReporter::reports() const {
  return recorded_.lock()->reports;
}

std::vector<std::string> RecordingAnalyticsReporter::activations() const {
  return recorded_.lock()->activations;
}

}  // namespace platform::outside
