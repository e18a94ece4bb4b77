#pragma once
// What can stand where the program expects a regular file: each made at a path, with the words
// the program's line uses for it. A FIFO would block a plain open or read, a device read without
// end or swallow what is written.

#include <filesystem>
#include <functional>
#include <vector>

struct NotARegularFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* reason;
};

// A FIFO, a link to /dev/zero and a folder.
const std::vector<NotARegularFile>& notRegularFiles();
