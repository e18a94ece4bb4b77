#pragma once
// The user-defaults store: typed property-list values under text keys, kept in one JSON file.
//
// - Thread-safe: any thread may read and write at any time; a write is visible to every reader
//   at once (the values live in memory, the file is only the persistent copy).
// - `synchronize()` writes the whole store durably and atomically: a temporary file in the same
//   folder, fsync, rename over the old file, fsync of the folder. A crash at any moment leaves
//   either the old or the new file, never a mix.
// - Writes that were never synchronised are flushed at a clean exit: the standard store
//   registers a std::atexit handler when it is first used; any other instance flushes when it
//   is destroyed.
// - The file must be a regular file (a symbolic link to one is fine) of at most 16 MB. Anything
//   else in its place, or a file that cannot be opened or read (no file handles left, an I/O
//   error, no access), is left untouched: the store keeps nothing, never writes the file, and
//   `loadError()` says why in the one line it also logs; the program stops on it.
// - A file that is not JSON or not a settings file at all is moved aside as
//   "<name>.bad-<UTC timestamp>" and the store starts empty (every reader then sees its
//   default); one log line says so.
// - A value of the wrong form (an unknown or mismatched type, nested deeper than JSON's limit in
//   JsonParse.h, or holding a number beyond the range of a double such as 1e400) drops that key
//   alone, with one log line naming it, as does an unknown top-level member nested too deeply or
//   holding such a number. An element of a date list that is not a date a history can show (not
//   a number, not finite, out of a double's range, or beyond the calendar's years) is dropped
//   alone, one log line naming the list. Either way the whole original file is then copied
//   aside once, as above, and the rest is kept. (A single date, a float or a double keeps a
//   non-finite value written as text, see below.)
//   Members the store does not know (extra top-level members, extra members of an entry, entries of
//   unknown types in a file of a newer version) are kept as they are and written back unchanged, as
//   are the entries not changed since they were read, and a newer version number.
//
// File format (written compactly, keys sorted):
//   {"format":"sentrova-settings","version":1,
//    "values":{"<key>":{"type":"<tag>","value":<value>}, ...}}
// with the tags "bool", "int", "double", "float", "string", "data" (base64 text), "date" and
// "dates" (seconds since 2001-01-01 as JSON numbers written with full double precision). A
// float is written as the double it converts to and read back as that float, exactly. A
// non-finite number is written as the text "nan", "inf" or "-inf". Text that is not valid
// UTF-8 is written with U+FFFD in place of the bad bytes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/FolderLock.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Result.h"

namespace platform::foundation {

class UserDefaults {
 public:
  // The standard store: `settings.json` in the configuration folder (see Paths.h). Made on
  // first use and never destroyed.
  static UserDefaults& standard();
  // Drops the standard store's unsaved values and reloads it from the configuration folder as
  // it is now (tests that switch the data folder call this).
  static void resetStandard();
  // From now on the standard store keeps its values in memory only: no settings file is read,
  // written or created (for tools that must leave the user's settings alone). Call it before the
  // store is first used, or it drops what it holds.
  static void useMemoryOnlyStandard();
  // The standard store's loadError(), making the store first if needed (the program checks it at
  // start and stops on an error).
  static std::optional<std::string> standardLoadError();

  // How a store shares the folder of its file.
  enum class Folder {
    // Only the file is read and written; several stores (in one process or several) may read
    // the same file, as tools and tests do.
    shared,
    // The store holds the folder's FolderLock for its whole life: a store whose folder another
    // holder has loads nothing and says so in loadError() (the program stops on it). Once it
    // holds the folder, it removes the temporary files of writers killed halfway. The standard
    // store is one.
    exclusive,
  };

  // A store kept in `file`; loads it now (a missing file is an empty store). An empty path makes
  // a store in memory only (which holds no folder).
  explicit UserDefaults(std::filesystem::path file, Folder folder = Folder::shared);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  std::optional<PropertyValue> object(const std::string& key) const;
  void set(const std::string& key, PropertyValue value);
  void removeObject(const std::string& key);

  // Typed reads: the value when it is stored with exactly that type, else nothing.
  template <class T>
  std::optional<T> value(const std::string& key) const {
    auto stored = object(key);
    if (!stored) return std::nullopt;
    if (const T* typed = std::get_if<T>(&*stored)) return *typed;
    return std::nullopt;
  }

  // Writes unsaved changes to the file; true when the file holds every value set so far.
  // A failure leaves the previous file untouched and logs one line, unless the save before
  // failed the same way.
  bool synchronize();

  const std::filesystem::path& filePath() const { return file_; }
  // Why the file could not be used at all (see above); nothing when it could, or was missing.
  const std::optional<std::string>& loadError() const { return loadError_; }

  // The JSON text of a set of values, and back (failing with a reason on malformed input);
  // exposed for tests and tools.
  static std::string encode(const std::map<std::string, PropertyValue>& values);
  static Result<std::map<std::string, PropertyValue>> decode(const std::string& text);

 private:
  struct Kept;  // what the file held that the store keeps as it was
  struct Values {
    std::map<std::string, PropertyValue> values;
    std::unique_ptr<Kept> kept;
    std::uint64_t generation = 0;  // counts changes
  };

  void load();
  // Takes the folder's lock (exclusive stores); false, with loadError(), when it is in use.
  bool holdFolder();
  void recover(const std::string& text);
  void reopen(std::filesystem::path file);
  static std::string encodeStore(const Values& store);
  Result<void> writeFile(const std::string& text) const;

  // Changed only by reopen(), under the write lock.
  std::filesystem::path file_;
  const Folder folder_;
  std::optional<FolderLock> folderLock_;
  std::optional<std::string> loadError_;
  Guarded<Values> store_;
  // Held for a whole synchronize (one at a time): the generation the file holds.
  Guarded<std::uint64_t> savedGeneration_;
  // The line the last failed save logged; empty once a save succeeds.
  Guarded<std::string> lastSaveFailure_;
};

}  // namespace platform::foundation
