#pragma once
// The user's preferred languages, from the process environment: the entries of LANGUAGE
// (separated by ':'), else the one of LC_ALL, LC_MESSAGES or LANG (the first that is set and not
// empty). "C" and "POSIX" (with any suffix, such as "C.UTF-8") name no language. Entries are
// given in the platform's form: "de_DE.UTF-8@euro" becomes "de-DE".

#include <functional>
#include <string>
#include <vector>

namespace platform::foundation {

class Locale {
 public:
  using Environment = std::function<const char*(const char* name)>;

  static std::vector<std::string> preferredLanguages();
  static std::vector<std::string> preferredLanguages(const Environment& environment);
};

}  // namespace platform::foundation
