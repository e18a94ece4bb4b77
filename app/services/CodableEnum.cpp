/*
 * Turns a case name into stored JSON data and finds which listed case a stored datum names, for
 * the templates in the header.
 */
#include "services/CodableEnum.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/JsonParse.h"

namespace sentrova::codable_detail {

// An empty object as the value and dump() with no indent give the compact form, such as
// {"clap":{}}.
platform::foundation::Data encodeCaseName(std::string_view name) {
  nlohmann::json object = nlohmann::json::object();
  object[std::string(name)] = nlohmann::json::object();
  return platform::foundation::dataFromString(object.dump());
}

// Every listed name is looked up, so a second listed member is caught even after a valid first
// one. Unparsable data, a non-object or no listed member give nothing.
std::optional<std::size_t> decodeCaseIndex(const platform::foundation::Data& data,
                                           std::span<const std::string_view> names) {
  const auto parsed = platform::foundation::parseJson(
      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& root = *parsed;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto member = root.find(std::string(names[i]));
    if (member == root.end()) continue;
    if (found) return std::nullopt;  // more than one case named
    if (!member->is_object()) return std::nullopt;
    found = i;
  }
  return found;
}

}  // namespace sentrova::codable_detail
