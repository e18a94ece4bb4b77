#include "support/NotRegularFiles.h"

#include <sys/stat.h>

#include <stdexcept>

const std::vector<NotARegularFile>& notRegularFiles() {
  namespace fs = std::filesystem;
  static const std::vector<NotARegularFile> kinds{
      {"FIFO",
       [](const fs::path& f) {
         if (::mkfifo(f.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
       },
       "a FIFO"},
      {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "a character device"},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "a folder"},
  };
  return kinds;
}
