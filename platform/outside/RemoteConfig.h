#pragma once
// The remote-configuration service: for a placement identifier, that placement's configuration
// (a JSON value, normally an object of named values), or an error.
//
// The configuration document, served from a configured address or embedded in the resources,
// is one JSON object:
//   {"placements": {"<placement id>": {"remote_config": { ...values... }}}}
// A placement without "remote_config" has no configuration.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Result.h"

namespace platform::outside {

struct RemoteConfigPlacement {
  std::string placementId;
  std::optional<nlohmann::json> remoteConfig;
};

// The placement, or an error whose message describes the failure for a log.
using RemoteConfigResult = foundation::Result<RemoteConfigPlacement>;

class RemoteConfig {
 public:
  // A request for the document ends within this many seconds, answered or not.
  static constexpr double kRequestTimeout = 10.0;

  // The service of the process: `url` when given, else the embedded document.
  static std::shared_ptr<RemoteConfig> make(std::optional<std::string> url,
                                            std::filesystem::path embeddedDocument);

  virtual ~RemoteConfig() = default;
  // Waits for the answer: call it off the main thread.
  virtual RemoteConfigResult placement(std::string_view placementId) = 0;

  // The placement in a configuration document's text.
  static RemoteConfigResult placementIn(std::string_view document, std::string_view placementId);
};

// Reads the document from a file.
class EmbeddedRemoteConfig : public RemoteConfig {
 public:
  explicit EmbeddedRemoteConfig(std::filesystem::path file) : file_(std::move(file)) {}
  RemoteConfigResult placement(std::string_view placementId) override;

 private:
  std::filesystem::path file_;
};

// Fetches the document over HTTP(S).
class HttpRemoteConfig : public RemoteConfig {
 public:
  HttpRemoteConfig(std::string url, foundation::HttpClient& http)
      : url_(std::move(url)), http_(http) {}
  RemoteConfigResult placement(std::string_view placementId) override;

 private:
  std::string url_;
  foundation::HttpClient& http_;
};

}  // namespace platform::outside
