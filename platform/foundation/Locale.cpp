/*
 * Reads the preferred languages through an environment lookup. LANGUAGE's colon-separated entries
 * come first, and only when none of them names a language is the first set variable of LC_ALL,
 * LC_MESSAGES and LANG used. Each entry goes through languageOf. The no-argument overload passes
 * std::getenv as the lookup.
 */
#include "platform/foundation/Locale.h"

#include <cstdlib>
#include <string_view>

namespace platform::foundation {

namespace {

// "de_DE.UTF-8@euro" -> "de-DE"; "" for entries that name no language.
std::string languageOf(std::string_view entry) {
  // When neither '.' nor '@' occurs, find_first_of gives npos and substr keeps the whole entry;
  // "C.UTF-8" cuts to "C" and so names no language.
  const auto end = entry.find_first_of(".@");
  std::string_view name = entry.substr(0, end);
  if (name.empty() || name == "C" || name == "POSIX") return {};
  std::string out(name);
  for (char& c : out) {
    if (c == '_') c = '-';
  }
  return out;
}

}  // namespace

std::vector<std::string> Locale::preferredLanguages() {
  return preferredLanguages([](const char* name) { return std::getenv(name); });
}

std::vector<std::string> Locale::preferredLanguages(const Environment& environment) {
  std::vector<std::string> languages;
  if (const char* list = environment("LANGUAGE"); list != nullptr && *list != '\0') {
    std::string_view rest(list);
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      std::string language = languageOf(rest.substr(0, colon));
      if (!language.empty()) languages.push_back(std::move(language));
      // A trailing or doubled colon gives empty entries, which languageOf maps to "" and which are
      // then dropped.
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    if (!languages.empty()) return languages;
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = environment(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string language = languageOf(value);
    if (!language.empty()) languages.push_back(std::move(language));
    break;  // the first variable that is set decides, "C" included
  }
  return languages;
}

}  // namespace platform::foundation
