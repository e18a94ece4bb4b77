// The lock that keeps a folder to one holder: refused at once while held, here or in another
// process; free again when the holder lets go, or its process ends however it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/foundation/FolderLock.h"
#include "support/TempDir.h"

namespace pf = platform::foundation;
namespace fs = std::filesystem;
using pf::FolderLock;

namespace {

TEST(FolderLock, OneHolderAtATimeInThisProcess) {
  TempDir folder;
  auto first = FolderLock::acquire(folder.path());
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->held());
  const auto second = FolderLock::acquire(folder.path());
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "The folder " + folder.path().string() + " is in use by process " +
                                std::to_string(::getpid()));
  // Moving the hold keeps it; dropping it frees the folder.
  FolderLock moved = std::move(*first);
  EXPECT_FALSE(FolderLock::acquire(folder.path()));
  { FolderLock gone = std::move(moved); }
  EXPECT_TRUE(FolderLock::acquire(folder.path()));
}

// Another process holds the lock file, as a second instance of the program would see it; the
// holder is then killed with SIGKILL, and the folder is free without anyone cleaning up.
TEST(FolderLock, AnotherProcessHoldsItUntilItIsKilled) {
  TempDir folder;
  const fs::path file = folder.path() / FolderLock::kFileName;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    // Plain system calls only, in a child of a process that may have threads.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const char pid[] = "4711\n";  // what it claims to be
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, pid, sizeof pid - 1) < 0) ::_exit(1);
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
  EXPECT_EQ(refused.error(), "The folder " + folder.path().string() + " is in use by process 4711");
  const auto taken = FolderLock::acquire(folder.path());
  ASSERT_TRUE(taken);
  EXPECT_TRUE(taken->held());
  // The new holder's number replaces the old one.
  std::ifstream in(file);
  std::string written;
  std::getline(in, written);
  EXPECT_EQ(written, std::to_string(::getpid()));
}

// Something other than a regular file where the lock file goes gives no lock, and no waiting or
// writing through it: the lock holds nothing and says why.
TEST(FolderLock, NoLockWhereTheLockFileCannotBe) {
  TempDir folder;
  const fs::path file = folder.path() / FolderLock::kFileName;
  std::ofstream(folder.path() / "target") << "left alone";
  const struct {
    const char* what;
    void (*make)(const fs::path& file, const fs::path& folder);
  } cases[] = {
      {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }},
      {"a FIFO", [](const fs::path& f, const fs::path&) { ::mkfifo(f.c_str(), 0600); }},
      {"a link", [](const fs::path& f, const fs::path& d) { fs::create_symlink(d / "target", f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    c.make(file, folder.path());
    const auto lock = FolderLock::acquire(folder.path());
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->held());
    EXPECT_NE(lock->problem().find("The folder " + folder.path().string() + " cannot be locked"),
              std::string::npos)
        << lock->problem();
  }
  std::ifstream in(folder.path() / "target");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "left alone");
}

}  // namespace
