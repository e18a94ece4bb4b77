#include "platform/foundation/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace platform::foundation {

namespace {

std::string errorText(int error) { return std::strerror(error); }

bool isProcessNumber(const std::string& text) {
  return !text.empty() && text != "0" && text.find_first_not_of("0123456789") == std::string::npos;
}

// The file of the holder's number when it is a regular file, opened without following a link or
// waiting on a FIFO; -1 otherwise. Whatever else stands there is neither read nor written.
int openNumberFile(const std::filesystem::path& file, int flags) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return -1;
  int fd = -1;
  do {
    fd = ::open(file.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The process the kernel's table of locks names as holding a flock on the folder open as `fd`.
std::string holderInLockTable(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%lu", ::major(info.st_dev), ::minor(info.st_dev),
                static_cast<unsigned long>(info.st_ino));
  // Lines such as "3: FLOCK  ADVISORY  WRITE 4711 fe:00:408224 0 EOF"; "3: -> FLOCK ..." are
  // those waiting for it.
  std::ifstream table("/proc/locks");
  for (std::string line; std::getline(table, line);) {
    std::istringstream words(line);
    std::string number, kind, mode, access, pid, file;
    words >> number >> kind >> mode >> access >> pid >> file;
    if (kind == "FLOCK" && file == id && isProcessNumber(pid)) return pid;
  }
  return {};
}

// The process number the holder wrote beside the lock, or empty.
std::string holderInNumberFile(const std::filesystem::path& folder) {
  const int fd = openNumberFile(folder / FolderLock::kFileName, O_RDONLY);
  if (fd < 0) return {};
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  ::close(fd);
  std::string pid(text, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return isProcessNumber(pid) ? pid : std::string();
}

// Who holds the folder: the kernel's word where it can be had, else the holder's own.
std::string holderOf(const std::filesystem::path& folder, int fd) {
  std::string pid = holderInLockTable(fd);
  return pid.empty() ? holderInNumberFile(folder) : pid;
}

void writeHolderNumber(const std::filesystem::path& folder) {
  const int fd = openNumberFile(folder / FolderLock::kFileName, O_WRONLY | O_CREAT);
  if (fd < 0) return;  // a read-only folder, or something else in its place: only less is said
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  ::close(fd);
}

}  // namespace

Result<FolderLock> FolderLock::acquire(const std::filesystem::path& folder) {
  auto noLock = [&](const std::string& why) {
    return FolderLock(folder, -1, "The folder " + folder.string() + " cannot be locked: " + why);
  };
  // The folder itself, which needs no write access and which nothing inside it can replace.
  int fd = -1;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return noLock("it cannot be opened: " + errorText(errno));
  int locked = -1;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    if (error != EWOULDBLOCK) {
      ::close(fd);
      return noLock(errorText(error));
    }
    const std::string holder = holderOf(folder, fd);
    ::close(fd);
    return Error{"The folder " + folder.string() + " is in use by " +
                 (holder.empty() ? std::string("another process") : "process " + holder)};
  }
  writeHolderNumber(folder);
  return FolderLock(folder, fd, {});
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folder_(std::move(other.folder_)),
      fd_(std::exchange(other.fd_, -1)),
      problem_(std::move(other.problem_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    folder_ = std::move(other.folder_);
    fd_ = std::exchange(other.fd_, -1);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets go of the lock
  fd_ = -1;
}

}  // namespace platform::foundation
