/*
 * Opens a path once, non-blocking, and makes every check with fstat on the opened descriptor, so
 * the file that is judged is the one that gets read or written. readRegularFile reads to end of
 * file into a buffer sized from st_size, which may grow just past the limit.
 * openRegularFileToAppend hands back the descriptor, and notRegularFileAt only stats the path.
 * Each refusal carries a reason built by notRegular.
 */
#include "platform/foundation/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform::foundation {

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Whole mebibytes, rounded down: kMaxTextFileBytes, 16 << 20, reads as "16 MB".
std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

std::string notRegular(mode_t mode) {
  return std::string("it is ") + kindOf(mode) + ", not a regular file";
}

}  // namespace

RegularFileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  using Status = RegularFileRead::Status;
  RegularFileRead result;
  // Every failure empties bytes before returning a copy of result, so nothing partly read leaks
  // out.
  auto fail = [&](Status status, std::string reason, int error = 0) {
    result.status = status;
    result.reason = std::move(reason);
    result.errorNumber = error;
    result.bytes.clear();
    return result;
  };
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  int fd = -1;
  do {
    fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  // ENOTDIR means a leading part of the path is not a folder; that case is also reported as
  // missing.
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
      return fail(Status::missing, "it does not exist", error);
    return fail(Status::failed, std::string("it cannot be opened: ") + std::strerror(error), error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(Status::failed, std::string("it cannot be examined: ") + std::strerror(error),
                error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(Status::notRegular, notRegular(info.st_mode));
  }
  const std::string tooLarge = "it is larger than " + megabytes(maxBytes);
  // The comparison is done in uintmax_t, so st_size is not narrowed before the test.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return fail(Status::tooLarge, tooLarge);
  }
  result.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  for (;;) {
    // Room for one byte more than the limit, to notice a file that grew meanwhile.
    if (done == result.bytes.size()) {
      if (done > maxBytes) break;
      // A file whose st_size was 0 still gets a 4096-byte buffer here. After that the buffer
      // doubles but never exceeds maxBytes + 1, so a file that outgrows the limit is caught as
      // soon as one extra byte arrives, and reading stops there.
      result.bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(done * 2, 4096)));
    }
    const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(Status::failed, std::string("it cannot be read: ") + std::strerror(error), error);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // done can pass maxBytes only after the maxBytes + 1 buffer has been filled.
  if (done > maxBytes) return fail(Status::tooLarge, tooLarge);
  result.bytes.resize(done);
  result.status = Status::read;
  return result;
}

std::optional<std::string> notRegularFileAt(const std::filesystem::path& file) {
  struct stat info {};
  // stat follows symbolic links, and a failed stat, such as for a missing path, gives nothing.
  if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
  return notRegular(info.st_mode);
}

int openRegularFileToAppend(const std::filesystem::path& file, std::string& reason) {
  // Non-blocking, so that opening a FIFO does not wait for a reader.
  int fd = -1;
  do {
    // O_APPEND keeps each write at the end. The mode 0600 applies only when the file is created,
    // and the umask may narrow it.
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                0600);
  } while (fd < 0 && errno == EINTR);
  struct stat info {};
  if (fd < 0) {
    const int error = errno;
    // A FIFO without a reader refuses to open: named as what it is.
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      reason = notRegular(info.st_mode);
    } else {
      reason = std::string("it cannot be opened: ") + std::strerror(error);
    }
    return -1;
  }
  if (::fstat(fd, &info) != 0) {
    reason = std::string("it cannot be examined: ") + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = notRegular(info.st_mode);
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace platform::foundation
