/*
 * Bundle::main is built once from findResources. Both path and entry go through find, which builds
 * the file name, refuses names that could leave the folder, and tries candidates in a fixed order.
 * path accepts only a regular file, while entry falls back to anything that exists.
 */
#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform::foundation {

namespace fs = std::filesystem;

namespace {

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

fs::path findResources() {
  if (const char* env = std::getenv("SENTROVA_RESOURCES"); env && *env) return fs::path(env);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Walks from the executable's folder up to the root: for /opt/app/bin/x it tries
    // /opt/app/bin/resources, /opt/app/resources, /opt/resources and /resources.
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (isDirectory(dir / "resources")) return dir / "resources";
      // The parent of the root is the root itself, so without this stop the loop would never end.
      if (dir == dir.root_path()) break;
    }
  }
  return fs::path(SENTROVA_SOURCE_DIR) / "resources";
}

// A name must stay inside the resources folder: no absolute paths, no "..".
bool isPlainRelative(const fs::path& p) {
  // Checked per path component, so both ../x and a/../b are refused, while a/b is allowed.
  if (p.empty() || p.is_absolute()) return false;
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

Bundle& Bundle::main() {
  static auto* bundle = new Bundle(findResources());
  return *bundle;
}

std::optional<fs::path> Bundle::path(std::string_view name, std::string_view ext,
                                     std::string_view subdirectory) const {
  return find(name, ext, subdirectory, isFile);
}

std::optional<fs::path> Bundle::entry(std::string_view name, std::string_view ext,
                                      std::string_view subdirectory) const {
  if (auto file = path(name, ext, subdirectory)) return file;
  return find(name, ext, subdirectory, [](const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
  });
}

std::optional<fs::path> Bundle::find(std::string_view name, std::string_view ext,
                                     std::string_view subdirectory,
                                     const std::function<bool(const fs::path&)>& fits) const {
  std::string file(name);
  if (!ext.empty()) {
    // ext may be given with or without its dot: png and .png both give name.png.
    if (ext.front() != '.') file += '.';
    file += ext;
  }
  if (!isPlainRelative(file) || (!subdirectory.empty() && !isPlainRelative(subdirectory))) {
    return std::nullopt;
  }
  if (!subdirectory.empty()) {
    const fs::path candidate = root_ / subdirectory / file;
    return fits(candidate) ? std::optional(candidate) : std::nullopt;
  }
  if (fits(root_ / file)) return root_ / file;
  std::vector<fs::path> folders;
  std::error_code ec;
  // A listing error ends the listing early; the folders found so far are still searched.
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    if (isDirectory(it->path())) folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end());
  for (const auto& folder : folders) {
    if (fits(folder / file)) return folder / file;
  }
  return std::nullopt;
}

}  // namespace platform::foundation
