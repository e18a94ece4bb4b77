#pragma once
// How the application's small value enumerations are written.
//
// A C++ enumeration carries no members, so every model enumeration is an `enum class` nested in
// the type that owns it (`MainViewModel::Sound`, `SettingsViewModel::ActivatedByMode`,
// `FindViewModel::FindByType`, ...), and what a case knows is a free function in namespace
// sentrova taking the case, found by argument-dependent lookup: `title(mode)`, `titleKey(mode)`,
// `fileName(sound)`, `image(type)`, `switchItamable(sound)`. The interfaces the enumerations
// adopt are concepts over those functions (`Titlable` below), or value structs made from a case
// where a caller has to keep "some item" without knowing its type (`SwitchItamable`).
//
// The cases of an enumeration, in their declared order, and the name of each case (the name its
// stored form uses) are given once by a specialisation of `EnumCases<E>`:
//
//   template <> struct EnumCases<FindViewModel::FindByType> {
//     static constexpr std::array<EnumCase<FindViewModel::FindByType>, 2> table{
//         {{FindViewModel::FindByType::clap, "clap"}, {FindViewModel::FindByType::whistle,
//         "whistle"}}};
//   };
//
// `allCases<E>()` lists the cases in order, `caseName(e)` names one, `caseNamed<E>(name)` finds
// one by its exact name.

#include <algorithm>
#include <array>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace sentrova {

template <class E>
struct EnumCase {
  E value;
  std::string_view name;
};

template <class E>
struct EnumCases;  // specialised next to each enumeration

template <class E>
concept CaseListed = std::is_enum_v<E> && requires {
  EnumCases<E>::table;
};

template <CaseListed E>
constexpr auto allCases() {
  constexpr auto& table = EnumCases<E>::table;
  std::array<E, table.size()> cases{};
  for (std::size_t i = 0; i < table.size(); ++i) cases[i] = table[i].value;
  return cases;
}

template <CaseListed E>
constexpr std::string_view caseName(E value) {
  for (const auto& entry : EnumCases<E>::table) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

template <CaseListed E>
constexpr std::optional<E> caseNamed(std::string_view name) {
  for (const auto& entry : EnumCases<E>::table) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// A value with a title in the user's language, looked up at every read.
template <class T>
concept Titlable = requires(T value) {
  { title(value) } -> std::same_as<std::string>;
};

}  // namespace sentrova
