#pragma once
// Addresses and credentials of the outside services. They are settings, never part of the
// source: each is read from its environment variable, else from a line `NAME=value` of the file
// services.conf in the config folder ('#' starts a comment line). Values are never logged.
// A value holding a control character is not used, and a services.conf that is not a regular
// file of at most 16 MB is not read; each is said in one log line.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sentrova {

class ServiceSettings {
 public:
  static constexpr const char* kTranslationsURL = "SENTROVA_TRANSLATIONS_URL";
  static constexpr const char* kTranslationsToken = "SENTROVA_TRANSLATIONS_TOKEN";
  static constexpr const char* kRemoteConfigURL = "SENTROVA_REMOTE_CONFIG_URL";
  static constexpr const char* kAnalyticsKey = "SENTROVA_ANALYTICS_KEY";
  static constexpr const char* kAttributionToken = "SENTROVA_ATTRIBUTION_TOKEN";

  static constexpr const char* kFileName = "services.conf";

  // The setting's value; absent when neither the environment nor the file has a non-empty one.
  static std::optional<std::string> value(std::string_view name);
  // The same, with the file at `file`.
  static std::optional<std::string> value(std::string_view name, const std::filesystem::path& file);
};

}  // namespace sentrova
