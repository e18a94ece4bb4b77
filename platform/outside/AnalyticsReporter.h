#pragma once
// The analytics event reporter: activated once at start with its API key, then handed named
// events with optional parameters. The process has one current reporter (`shared()`); start-up
// installs the one it wants. Until then events go nowhere.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform::outside {

// Event parameters: a JSON object (text keys, values of any JSON type).
using AnalyticsParameters = nlohmann::json;

class AnalyticsReporter {
 public:
  virtual ~AnalyticsReporter() = default;

  virtual void activate(const std::string& apiKey) = 0;
  virtual void report(const std::string& event,
                      const std::optional<AnalyticsParameters>& parameters) = 0;

  // The current reporter; a reporter that drops everything until one is installed.
  static AnalyticsReporter& shared();
  // Makes `reporter` the current one (nullptr: back to dropping). Thread-safe; a report already
  // running finishes on the reporter it started on.
  static void install(std::shared_ptr<AnalyticsReporter> reporter);
};

}  // namespace platform::outside
