#pragma once
// A folder of the kernel's sysfs that a device looks in, replaceable so that tests can point a
// device at a folder of their own. Thread-safe.

#include <filesystem>
#include <mutex>

namespace platform::device {

class SysfsFolder {
 public:
  explicit SysfsFolder(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path get() const {
    std::lock_guard lock(mutex_);
    return path_;
  }
  void set(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
  }

 private:
  mutable std::mutex mutex_;
  std::filesystem::path path_;
};

}  // namespace platform::device
