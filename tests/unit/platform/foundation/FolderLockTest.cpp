// The lock that keeps a folder to one holder: refused at once while held, here or in another
// process, whatever is done to the files in the folder; free again when the holder lets go, or
// its process ends however it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/foundation/FolderLock.h"
#include "support/TempDir.h"

namespace pf = platform::foundation;
namespace fs = std::filesystem;
using pf::FolderLock;

namespace {

std::string firstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string inUseBy(const fs::path& folder, pid_t pid) {
  return "The folder " + folder.string() + " is in use by process " + std::to_string(pid);
}

void makeSocket(const fs::path& file) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(file.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, file.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);  // the socket's file stays
}

// A folder nothing can be written into for as long as it lives: no write permission, and where
// that does not stop this process (it runs as root) the immutable attribute as well.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    if (writable()) setImmutable(true);
  }
  ~ReadOnlyFolder() {
    setImmutable(false);
    fs::permissions(folder_, fs::perms::owner_all);
  }
  bool writable() const {
    const fs::path probe = folder_ / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
  }

 private:
  void setImmutable(bool on) {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
  }
  fs::path folder_;
};

TEST(FolderLock, OneHolderAtATimeInThisProcess) {
  TempDir folder;
  auto first = FolderLock::acquire(folder.path());
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->held());
  const auto second = FolderLock::acquire(folder.path());
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), inUseBy(folder.path(), ::getpid()));
  // Moving the hold keeps it; dropping it frees the folder.
  FolderLock moved = std::move(*first);
  EXPECT_FALSE(FolderLock::acquire(folder.path()));
  { FolderLock gone = std::move(moved); }
  EXPECT_TRUE(FolderLock::acquire(folder.path()));
}

// Another process holds the folder, as a second instance of the program would see it, and has
// written a number that is not its own beside it (as a holder of long ago would have left it): the
// refusal names the process that holds it. Once the holder is killed with SIGKILL the folder is
// free without anyone cleaning up, and the new holder's number replaces the old one.
TEST(FolderLock, AnotherProcessHoldsItUntilItIsKilled) {
  TempDir folder;
  const fs::path file = folder.path() / FolderLock::kFileName;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Plain system calls only, in a child of a process that may have threads.
    const int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int number = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const char pid[] = "4711\n";
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || number < 0 ||
        ::write(number, pid, sizeof pid - 1) < 0) {
      ::_exit(1);
    }
    if (::write(ready[1], "x", 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);

  const auto refused = FolderLock::acquire(folder.path());
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), inUseBy(folder.path(), holder));
  EXPECT_EQ(firstLine(file), "4711");  // the refused one writes nothing
  const auto taken = FolderLock::acquire(folder.path());
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->held());
  EXPECT_EQ(firstLine(file), std::to_string(::getpid()));
}

// Whatever stands where the holder's number goes, put there before the folder is taken or while
// it is held, and the number's file taken away while it is held: the folder is held all the same,
// a second one asking is refused and told by whom, and nothing is waited on or written through.
TEST(FolderLock, NothingInTheFolderGetsRoundTheHold) {
  TempDir folder;
  const fs::path file = folder.path() / FolderLock::kFileName;
  const fs::path target = folder.path() / "target";
  std::ofstream(target) << "left alone";
  const struct {
    const char* what;
    void (*make)(const fs::path& file, const fs::path& target);
  } cases[] = {
      {"nothing (removed)", [](const fs::path&, const fs::path&) {}},
      {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }},
      {"a FIFO",
       [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"a link", [](const fs::path& f, const fs::path& t) { fs::create_symlink(t, f); }},
      {"a socket", [](const fs::path& f, const fs::path&) { makeSocket(f); }},
  };
  for (const bool whileHeld : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (whileHeld ? ", while held" : ", before"));
      fs::remove_all(file);
      if (!whileHeld) c.make(file, target);
      auto first = FolderLock::acquire(folder.path());
      ASSERT_TRUE(first);
      EXPECT_TRUE(first->held()) << first->problem();
      if (whileHeld) {
        fs::remove_all(file);
        c.make(file, target);
      }
      const auto second = FolderLock::acquire(folder.path());
      ASSERT_FALSE(second);
      EXPECT_EQ(second.error(), inUseBy(folder.path(), ::getpid()));
    }
  }
  EXPECT_EQ(firstLine(target), "left alone");
}

// A folder that cannot be written is held as any other (and the number left in it by a holder
// that has ended neither blocks nor misleads).
TEST(FolderLock, AReadOnlyFolderIsHeld) {
  TempDir top;
  const fs::path folder = top.path() / "config";
  fs::create_directory(folder);
  std::ofstream(folder / FolderLock::kFileName) << "4711\n";
  ReadOnlyFolder readOnly(folder);
  if (readOnly.writable()) GTEST_SKIP() << "this file system has no read-only folders";
  auto first = FolderLock::acquire(folder);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->held()) << first->problem();
  const auto second = FolderLock::acquire(folder);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), inUseBy(folder, ::getpid()));
}

// Where the folder cannot be opened there is no lock to take: the lock holds nothing and says why.
TEST(FolderLock, NoLockWhereTheFolderCannotBeOpened) {
  TempDir top;
  const fs::path folder = top.path() / "missing";
  const auto lock = FolderLock::acquire(folder);
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->held());
  EXPECT_EQ(lock->problem(),
            "The folder " + folder.string() +
                " cannot be locked: it cannot be opened: No such file or directory");
}

}  // namespace
