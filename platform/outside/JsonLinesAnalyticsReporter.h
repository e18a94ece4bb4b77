#pragma once
// The analytics event reporter of this platform: each event becomes one JSON line
// {"time": <seconds since 1970>, "event": "<name>", "parameters": {...}} appended to a file
// (the program uses events.jsonl in its state folder). Nothing is written before it has been
// activated with a non-empty API key; the key itself is never written or logged. Thread-safe.

#include <filesystem>

#include "platform/foundation/Guarded.h"
#include "platform/outside/AnalyticsReporter.h"

namespace platform::outside {

class JsonLinesAnalyticsReporter final : public AnalyticsReporter {
 public:
  static constexpr const char* kFileName = "events.jsonl";

  explicit JsonLinesAnalyticsReporter(std::filesystem::path file) : file_(std::move(file)) {}

  void activate(const std::string& apiKey) override;
  void report(const std::string& event,
              const std::optional<AnalyticsParameters>& parameters) override;
  bool isActivated() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  const std::filesystem::path file_;
  struct Writing {
    bool activated = false;
    bool failureLogged = false;
  };
  foundation::Guarded<Writing> writing_;  // held while a line is written
};

}  // namespace platform::outside
