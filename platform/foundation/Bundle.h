#pragma once
// The application's resources (images, sounds, fonts, strings, videos ...).
//
// The resources folder is $SENTROVA_RESOURCES when set; else the first `resources` folder found
// next to the executable or one of its parent folders; else the one in the source tree.

#include <filesystem>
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

  const std::filesystem::path& resourcePath() const { return root_; }

  // A bundle over another resources folder.
  explicit Bundle(std::filesystem::path root) : root_(std::move(root)) {}

 private:
  std::filesystem::path root_;
};

}  // namespace platform::foundation
