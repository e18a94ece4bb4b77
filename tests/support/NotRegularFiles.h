#pragma once
// What can stand where the program expects a regular file: each made at a path, with the words
// the program's line uses for it. A FIFO would block a plain open or read, a device read without
// end or swallow what is written.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct NotARegularFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* reason;
};

// A FIFO, a link to /dev/zero and a folder.
const std::vector<NotARegularFile>& notRegularFiles();

// A resources folder at `folder` (made afresh) of links to the shipped files, but for the folders
// named, which are folders of their own holding links to the shipped files in them: what stands at
// a name in it can be replaced without touching the shipped one. Returns `folder`.
std::filesystem::path linkedResources(const std::filesystem::path& folder,
                                      const std::vector<std::string>& ownFolders = {});
