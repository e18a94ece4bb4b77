#pragma once
// Reading a whole file that must be a regular file of bounded size (a symbolic link to one is
// fine), and opening one to append to. The check is made on the opened file, so a FIFO, a
// device or a folder in its place is refused without blocking on it, reading without end or
// writing into it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::foundation {

struct RegularFileRead {
  enum class Status {
    read,        // `bytes` holds the whole file
    missing,     // no file at that path
    notRegular,  // a folder, FIFO, device or socket
    tooLarge,    // more than the limit
    failed,      // it could not be opened or read (`errorNumber` says why)
  };
  Status status = Status::failed;
  std::string bytes;
  std::string reason;  // for all but `read`: e.g. "it is a FIFO, not a regular file"
  int errorNumber = 0;
};

RegularFileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// When something other than a regular file stands at `file` (links followed), what it is, in the
// words of RegularFileRead::reason ("it is a FIFO, not a regular file"); found without opening
// it. Nothing for a regular file, or when nothing is there.
std::optional<std::string> notRegularFileAt(const std::filesystem::path& file);

inline constexpr std::size_t kMaxTextFileBytes = 16u << 20;

// A file descriptor open for appending to `file` (made, readable by its owner only, when
// missing), which the caller closes; or -1 with `reason` saying why, in the words of
// RegularFileRead::reason.
int openRegularFileToAppend(const std::filesystem::path& file, std::string& reason);

}  // namespace platform::foundation
