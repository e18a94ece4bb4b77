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

std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

RegularFileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  using Status = RegularFileRead::Status;
  RegularFileRead result;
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
    return fail(Status::notRegular,
                std::string("it is ") + kindOf(info.st_mode) + ", not a regular file");
  }
  const std::string tooLarge = "it is larger than " + megabytes(maxBytes);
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
  if (done > maxBytes) return fail(Status::tooLarge, tooLarge);
  result.bytes.resize(done);
  result.status = Status::read;
  return result;
}

}  // namespace platform::foundation
