#pragma once
// The install-attribution reporter: started at launch with its application token, told of
// sub-session start and end.
// Stand-in for an outside service that does not exist on this platform: it accepts its calls,
// logs one line when started and remembers what it was told (for tests). Credentials given to it
// are never logged.

#include <atomic>
#include <optional>
#include <string>

namespace platform::outside {

struct AttributionConfig {
  std::string appToken;
  std::string environment;  // "production" or "sandbox"
  bool allowSuppressLogLevel = false;
  int logLevel = 0;

  // A configuration, or nullopt when the token is missing.
  static std::optional<AttributionConfig> make(std::string appToken, std::string environment,
                                               bool allowSuppressLogLevel);
};

class AttributionReporter {
 public:
  static AttributionReporter& shared();
  // Starts the reporter; without a configuration it starts unconfigured (and reports nothing).
  void start(const std::optional<AttributionConfig>& config);
  void trackSubsessionStart();
  void trackSubsessionEnd();

  bool isStarted() const { return started_.load(); }
  bool isConfigured() const { return configured_.load(); }
  int subsessionStarts() const { return starts_.load(); }
  int subsessionEnds() const { return ends_.load(); }

 private:
  std::atomic<bool> started_{false};
  std::atomic<bool> configured_{false};
  std::atomic<int> starts_{0};
  std::atomic<int> ends_{0};
};

}  // namespace platform::outside
