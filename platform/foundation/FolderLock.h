#pragma once
// An exclusive hold on a folder for as long as it lives: an advisory lock (flock) on the folder
// itself. Asking for a folder another holder has is refused at once, never made to wait, and the
// refusal names the holder's process. Nothing in the folder can stand in the lock's way: the file
// `.lock` beside the settings only tells the next one to ask who holds the folder, and whatever
// is put there, or its removal, leaves the hold as it is. The kernel lets go of the lock when the
// process ends, however it ends (SIGKILL included), so nothing left behind stands in anyone's
// way. Holds are per open folder: a process that asks twice for one folder is refused the second
// time too; a child made by fork() shares its parent's hold.
//
//   auto lock = FolderLock::acquire(folder);
//   if (!lock) { log(lock.error()); return 1; }   // e.g. "... is in use by process 4711"

#include <filesystem>
#include <string>

#include "platform/foundation/Result.h"

namespace platform::foundation {

class FolderLock {
 public:
  // The holder's process number, for the message of the next one to ask (written when it can be:
  // a regular file, or none yet, in a folder that can be written).
  static constexpr const char* kFileName = ".lock";

  // Fails when another holder has the folder. When there is no lock to take (the folder cannot be
  // opened, or its file system has no locks) it succeeds with a lock that holds nothing: held()
  // is false and problem() says why.
  static Result<FolderLock> acquire(const std::filesystem::path& folder);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  const std::filesystem::path& folder() const { return folder_; }
  bool held() const { return fd_ >= 0; }
  const std::string& problem() const { return problem_; }

 private:
  FolderLock(std::filesystem::path folder, int fd, std::string problem)
      : folder_(std::move(folder)), fd_(fd), problem_(std::move(problem)) {}
  void release();

  std::filesystem::path folder_;
  int fd_ = -1;
  std::string problem_;
};

}  // namespace platform::foundation
