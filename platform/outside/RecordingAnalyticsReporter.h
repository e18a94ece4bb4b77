#pragma once
// An analytics reporter that keeps what it is given, for tests and the simulated device. Each
// report also records the label of the dispatch queue it ran on ("" off every queue).

#include <vector>

#include "platform/foundation/Guarded.h"
#include "platform/outside/AnalyticsReporter.h"

namespace platform::outside {

class RecordingAnalyticsReporter final : public AnalyticsReporter {
 public:
  struct Report {
    std::string event;
    std::optional<AnalyticsParameters> parameters;
    std::string queue;
  };

  void activate(const std::string& apiKey) override;
  void report(const std::string& event,
              const std::optional<AnalyticsParameters>& parameters) override;

  std::vector<Report> reports() const;
  std::vector<std::string> activations() const;  // the keys, for checks by tests only

 private:
  struct Recorded {
    std::vector<Report> reports;
    std::vector<std::string> activations;
  };
  foundation::Guarded<Recorded> recorded_;
};

}  // namespace platform::outside
