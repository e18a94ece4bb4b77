#include "platform/outside/AnalyticsReporter.h"

#include <mutex>

namespace platform::outside {

namespace {

class DroppingReporter final : public AnalyticsReporter {
 public:
  void activate(const std::string&) override {}
  void report(const std::string&, const std::optional<AnalyticsParameters>&) override {}
};

std::mutex& currentMutex() {
  static auto* m = new std::mutex;
  return *m;
}

std::shared_ptr<AnalyticsReporter>& current() {
  static auto* reporter = new std::shared_ptr<AnalyticsReporter>;
  return *reporter;
}

// Keeps the reporter that `shared()` handed out alive while a later install replaces it.
class Forwarder final : public AnalyticsReporter {
 public:
  void activate(const std::string& apiKey) override { target()->activate(apiKey); }
  void report(const std::string& event,
              const std::optional<AnalyticsParameters>& parameters) override {
    target()->report(event, parameters);
  }

 private:
  static std::shared_ptr<AnalyticsReporter> target() {
    std::lock_guard lock(currentMutex());
    if (!current()) current() = std::make_shared<DroppingReporter>();
    return current();
  }
};

}  // namespace

AnalyticsReporter& AnalyticsReporter::shared() {
  static auto* forwarder = new Forwarder;  // never destroyed
  return *forwarder;
}

void AnalyticsReporter::install(std::shared_ptr<AnalyticsReporter> reporter) {
  std::lock_guard lock(currentMutex());
  current() = std::move(reporter);
}

}  // namespace platform::outside
