#pragma once
// The application's resources (images, sounds, fonts, strings, videos ...).
//
// The resources folder is $SENTROVA_RESOURCES when set; else the first `resources` folder found
// next to the executable or one of its parent folders; else the one in the source tree.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

class Bundle {
 public:
  static Bundle& main();

  // The file `name` + "." + `ext` (just `name` when ext is empty). Without a subdirectory it is
  // looked for in the resources folder, then in its direct subfolders (in name order); with one,
  // only in that subfolder.
  std::optional<std::filesystem::path> path(std::string_view name, std::string_view ext,
                                            std::string_view subdirectory = {}) const;
  // What path() finds; else, looked for in the same places, whatever stands at that name that is
  // not a regular file (a FIFO, a device, a folder), for a reader that names it as what it is
  // rather than as missing. Nothing when nothing is there.
  std::optional<std::filesystem::path> entry(std::string_view name, std::string_view ext,
                                             std::string_view subdirectory = {}) const;

  const std::filesystem::path& resourcePath() const { return root_; }

  // A bundle over another resources folder.
  explicit Bundle(std::filesystem::path root) : root_(std::move(root)) {}

 private:
  // The first candidate for the name, in path()'s order, that `fits`.
  std::optional<std::filesystem::path> find(
      std::string_view name, std::string_view ext, std::string_view subdirectory,
      const std::function<bool(const std::filesystem::path&)>& fits) const;

  std::filesystem::path root_;
};

}  // namespace platform::foundation
