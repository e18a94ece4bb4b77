#pragma once
// The application's own texts by key (the platform's localised-string lookup over the default
// table of the main bundle): resources/strings/<language>.strings for the first preferred
// language that has a table, else English. A key the table lacks reads as the key itself.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/StringsFile.h"

namespace platform::foundation {

class LocalizedStringTable {
 public:
  // The table of the main bundle, loaded on first use. An unreadable or malformed table file
  // logs one line and reads as empty.
  static const LocalizedStringTable& main();

  explicit LocalizedStringTable(StringsFile::Table table) : table_(std::move(table)) {}
  // Loads <directory>/<language>.strings for the first of `languages` (or its two-letter
  // language part) that has a file, else <directory>/en.strings.
  static LocalizedStringTable load(const std::filesystem::path& directory,
                                   const std::vector<std::string>& languages);

  std::string localizedString(std::string_view key) const;
  std::size_t size() const { return table_.size(); }

 private:
  StringsFile::Table table_;
};

}  // namespace platform::foundation
