/*
 * Picks the configuration source for the process and extracts one placement from the configuration
 * document. Both sources fetch the whole document again on each placement call: the file is read
 * with a size cap, and the HTTP body is taken as it comes. The text then goes to placementIn,
 * which turns each failed step into an Error whose message can be logged.
 */
#include "platform/outside/RemoteConfig.h"

#include "platform/foundation/JsonParse.h"
#include "platform/foundation/RegularFile.h"

namespace platform::outside {

std::shared_ptr<RemoteConfig> RemoteConfig::make(std::optional<std::string> url,
                                                 std::filesystem::path embeddedDocument) {
  // An empty address counts as none, so make("", path) reads the embedded file.
  if (url && !url->empty()) {
    return std::make_shared<HttpRemoteConfig>(std::move(*url), foundation::HttpClient::shared());
  }
  return std::make_shared<EmbeddedRemoteConfig>(std::move(embeddedDocument));
}

RemoteConfigResult RemoteConfig::placementIn(std::string_view document,
                                             std::string_view placementId) {
  const auto parsed = foundation::parseJson(document);
  if (!parsed) return foundation::Error{"The configuration is " + parsed.error() + "."};
  const nlohmann::json& root = *parsed;
  if (!root.is_object()) return foundation::Error{"The configuration is not a JSON object."};
  const auto placements = root.find("placements");
  if (placements == root.end() || !placements->is_object()) {
    return foundation::Error{"The configuration has no placements."};
  }
  const auto placement = placements->find(placementId);
  if (placement == placements->end() || !placement->is_object()) {
    return foundation::Error{"No placement \"" + std::string(placementId) + "\"."};
  }
  RemoteConfigPlacement result{std::string(placementId), std::nullopt};
  // A missing or null "remote_config" leaves remoteConfig empty. Any other value is kept as it is,
  // even a string or an array.
  if (const auto config = placement->find("remote_config");
      config != placement->end() && !config->is_null()) {
    result.remoteConfig = *config;
  }
  return result;
}

RemoteConfigResult EmbeddedRemoteConfig::placement(std::string_view placementId) {
  const auto read = foundation::readRegularFile(file_, foundation::kMaxTextFileBytes);
  // A missing file gets its own message. Any other status except a successful read carries the
  // read's reason.
  if (read.status == foundation::RegularFileRead::Status::missing) {
    return foundation::Error{"The configuration file " + file_.string() + " is missing."};
  }
  if (read.status != foundation::RegularFileRead::Status::read) {
    return foundation::Error{"The configuration file " + file_.string() + " cannot be used (" +
                             read.reason + ")."};
  }
  return placementIn(read.bytes, placementId);
}

RemoteConfigResult HttpRemoteConfig::placement(std::string_view placementId) {
  foundation::HttpRequest request;
  request.url = url_;
  request.timeoutSeconds = kRequestTimeout;
  // Both limits get the same value, so the request ends within kRequestTimeout seconds whether or
  // not the server answers.
  request.deadlineSeconds = kRequestTimeout;
  const auto response = http_.perform(request);
  if (!response) return foundation::Error{response.error()};
  // Any status outside 200–299, such as 304 or 404, is an error, and the body is not parsed.
  if (response->statusCode < 200 || response->statusCode >= 300) {
    return foundation::Error{"The server answered with status " +
                             std::to_string(response->statusCode) + "."};
  }
  return placementIn(response->body, placementId);
}

}  // namespace platform::outside
