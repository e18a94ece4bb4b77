#pragma once
// A folder of the kernel's sysfs that a device looks in, replaceable so that tests can point a
// device at a folder of their own. Thread-safe.

#include <filesystem>

#include "platform/foundation/Guarded.h"

namespace platform::device {

class SysfsFolder {
 public:
  explicit SysfsFolder(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path get() const { return *path_.lock(); }
  void set(std::filesystem::path path) { *path_.lock() = std::move(path); }

 private:
  foundation::Guarded<std::filesystem::path> path_;
};

}  // namespace platform::device
