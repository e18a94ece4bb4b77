#pragma once
// The stored form of an application enumeration: UTF-8 JSON data holding one object with one
// member named after the case, whose value is an empty object, written compactly:
// {"takeOutOfPocket":{}}. The case names come from the enumeration's `EnumCases` table
// (models/EnumCases.h), so any enumeration listed there can be stored.
//
// `encodeCodable` writes a case; `decodeCodable` reads one by these rules: the data must parse as
// a JSON object; among its members only those named after a case count, and there must be
// exactly one; that member's value must be an object (its content is ignored). Anything else
// reads as not set. So {"clap":{},"note":1} is `clap`, while {}, {"clap":{},"whistle":{}},
// {"unknown":{}}, {"clap":1} and "clap" are not set.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "models/EnumCases.h"
#include "platform/foundation/PropertyList.h"

namespace sentrova {

namespace codable_detail {
// The stored form of one case name.
platform::foundation::Data encodeCaseName(std::string_view name);
// The index into `names` of the one case the data names, by the rules above.
std::optional<std::size_t> decodeCaseIndex(const platform::foundation::Data& data,
                                           std::span<const std::string_view> names);
}  // namespace codable_detail

// The JSON data of a case; nothing for a value that is not in the enumeration's table.
template <CaseListed E>
std::optional<platform::foundation::Data> encodeCodable(E value) {
  const std::string_view name = caseName(value);
  if (name.empty()) return std::nullopt;
  return codable_detail::encodeCaseName(name);
}

template <CaseListed E>
std::optional<E> decodeCodable(const platform::foundation::Data& data) {
  constexpr auto& table = EnumCases<E>::table;
  std::array<std::string_view, table.size()> names{};
  for (std::size_t i = 0; i < table.size(); ++i) names[i] = table[i].name;
  const auto index = codable_detail::decodeCaseIndex(data, names);
  if (!index) return std::nullopt;
  return table[*index].value;
}

}  // namespace sentrova
