#include "services/ServiceSettings.h"

#include <cstdlib>
#include <fstream>

#include "platform/foundation/Paths.h"

namespace sentrova {

namespace {

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> ServiceSettings::value(std::string_view name) {
  return value(name, platform::foundation::Paths::configDir() / kFileName);
}

std::optional<std::string> ServiceSettings::value(std::string_view name,
                                                  const std::filesystem::path& file) {
  const std::string variable(name);
  if (const char* fromEnvironment = std::getenv(variable.c_str());
      fromEnvironment != nullptr && *fromEnvironment != '\0') {
    return std::string(fromEnvironment);
  }
  std::ifstream in(file);
  std::string line;
  std::optional<std::string> found;
  while (std::getline(in, line)) {
    const std::string_view text = trim(line);
    if (text.empty() || text.front() == '#') continue;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || trim(text.substr(0, equals)) != name) continue;
    const std::string_view v = trim(text.substr(equals + 1));
    found = v.empty() ? std::nullopt : std::optional<std::string>(std::string(v));
  }
  return found;
}

}  // namespace sentrova
