/*
 * Picks a .strings file for the preferred languages, reads it with a size limit, parses it with
 * StringsFile and serves lookups from the table. load logs one line and falls back to an empty
 * table when the file is missing, unreadable or malformed. main builds the bundle's table once and
 * keeps it for the life of the process.
 */
#include "platform/foundation/LocalizedStringTable.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"

namespace platform::foundation {

namespace {

std::filesystem::path tableFor(const std::filesystem::path& directory,
                               const std::vector<std::string>& languages) {
  std::error_code ec;
  for (const std::string& language : languages) {
    // For "pt-BR" this tries pt-BR.strings, then pt.strings; an empty language makes both names
    // empty, and the check below skips them.
    for (const std::string& name : {language, language.substr(0, 2)}) {
      const auto path = directory / (name + ".strings");
      // Errors from is_regular_file go into ec and read as no file, so a failing check moves on
      // instead of throwing.
      if (!name.empty() && std::filesystem::is_regular_file(path, ec)) return path;
    }
  }
  // en.strings is returned even when it does not exist; load then logs it as missing.
  return directory / "en.strings";
}

}  // namespace

LocalizedStringTable LocalizedStringTable::load(const std::filesystem::path& directory,
                                                const std::vector<std::string>& languages) {
  const auto path = tableFor(directory, languages);
  const auto read = readRegularFile(path, kMaxTextFileBytes);
  if (read.status == RegularFileRead::Status::missing) {
    log("String table not found: " + path.string());
    return LocalizedStringTable({});
  }
  if (read.status != RegularFileRead::Status::read) {
    log("String table " + path.string() + " cannot be used (" + read.reason + ")");
    return LocalizedStringTable({});
  }
  auto parsed = StringsFile::parse(read.bytes);
  if (!parsed) {
    log("String table " + path.string() + " unreadable at " + parsed.error());
    return LocalizedStringTable({});
  }
  return LocalizedStringTable(std::move(parsed).value());
}

const LocalizedStringTable& LocalizedStringTable::main() {
  // The table is never deleted, so it stays usable during static destruction, and the static
  // initialisation runs load only once, even with concurrent first calls.
  static const auto* table = new LocalizedStringTable(
      load(Bundle::main().resourcePath() / "strings", Locale::preferredLanguages()));
  return *table;
}

std::string LocalizedStringTable::localizedString(std::string_view key) const {
  const auto it = table_.find(key);
  return it == table_.end() ? std::string(key) : it->second;
}

}  // namespace platform::foundation
