/*
 * Keeps the process's current reporter behind a guard and hands out one forwarder that looks it up
 * on every call, so a reference taken from `shared()` follows later installs. The forwarder copies
 * the pointer under the lock and calls it after the lock is released, so a report in flight keeps
 * its reporter alive while `install` swaps it.
 */
#include "platform/outside/AnalyticsReporter.h"

#include "platform/foundation/Guarded.h"

namespace platform::outside {

namespace {

class DroppingReporter final : public AnalyticsReporter {
 public:
  void activate(const std::string&) override {}
  void report(const std::string&, const std::optional<AnalyticsParameters>&) override {}
};

foundation::Guarded<std::shared_ptr<AnalyticsReporter>>& current() {
  static auto* reporter = new foundation::Guarded<std::shared_ptr<AnalyticsReporter>>;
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
    auto reporter = current().lock();
    // An empty slot, at start or after installing nullptr, is filled lazily with a reporter that
    // drops everything.
    if (!*reporter) *reporter = std::make_shared<DroppingReporter>();
    return *reporter;
  }
};

}  // namespace

AnalyticsReporter& AnalyticsReporter::shared() {
  static auto* forwarder = new Forwarder;  // never destroyed
  return *forwarder;
}

void AnalyticsReporter::install(std::shared_ptr<AnalyticsReporter> reporter) {
  *current().lock() = std::move(reporter);
}

}  // namespace platform::outside
