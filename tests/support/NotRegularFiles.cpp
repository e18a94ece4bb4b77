/*
 * Supplies the non-regular file kinds as a static list of makers, and builds a resources folder of
 * symbolic links to the shipped resources. Folders named in ownFolders become real folders of
 * links, so a test can replace one entry in them without touching the source tree.
 */
#include "support/NotRegularFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

const std::vector<NotARegularFile>& notRegularFiles() {
  namespace fs = std::filesystem;
  static const std::vector<NotARegularFile> kinds{
      {"FIFO",
       [](const fs::path& f) {
         // Owner read and write only; a failure throws rather than leaving nothing at the path.
         if (::mkfifo(f.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
       },
       "a FIFO"},
      {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "a character device"},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "a folder"},
  };
  return kinds;
}

std::filesystem::path linkedResources(const std::filesystem::path& folder,
                                      const std::vector<std::string>& ownFolders) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(SENTROVA_SOURCE_DIR) / "resources";
  // Whatever an earlier run left is removed first, so the folder holds only the links made here.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(shipped)) {
    const fs::path name = entry.path().filename();
    // Entries not named in ownFolders are linked whole.
    if (std::find(ownFolders.begin(), ownFolders.end(), name) == ownFolders.end()) {
      fs::create_symlink(entry.path(), folder / name);
      continue;
    }
    fs::create_directory(folder / name);
    for (const auto& inner : fs::directory_iterator(entry.path()))
      fs::create_symlink(inner.path(), folder / name / inner.path().filename());
  }
  return folder;
}
