/*
 * Resolves the config and state folders. A data folder, set by setDataDir or $SENTROVA_DATA_DIR,
 * puts both under it; otherwise the XDG variables or paths under the home folder decide. The
 * override lives in a guarded optional that setDataDir writes and dataDir reads before the
 * environment. Each folder is created when asked for, and a failure is only logged, so callers
 * still get the path.
 */
#include "platform/foundation/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/Log.h"

namespace platform::foundation {

namespace fs = std::filesystem;

namespace {

Guarded<std::optional<fs::path>>& overrideDir() {
  // Never freed, so it stays valid during static destruction.
  static auto* dir = new Guarded<std::optional<fs::path>>;
  return *dir;
}

std::optional<fs::path> env(const char* name) {
  const char* value = std::getenv(name);
  // Relative values are ignored, as the XDG base directory rules ask.
  if (value && *value && fs::path(value).is_absolute()) return fs::path(value);
  return std::nullopt;
}

fs::path home() {
  if (auto h = env("HOME")) return *h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return fs::path(pw->pw_dir);
  // With neither HOME nor a password-database entry, the temporary folder serves as home.
  return fs::temp_directory_path();
}

fs::path ensure(fs::path dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) log("Cannot create folder " + dir.string() + ": " + ec.message());
  return dir;
}

}  // namespace

void Paths::setDataDir(const fs::path& dir) {
  *overrideDir().lock() = dir.empty() ? std::nullopt : std::optional(fs::absolute(dir));
}

std::optional<fs::path> Paths::dataDir() {
  if (auto dir = *overrideDir().lock()) return dir;
  const char* value = std::getenv("SENTROVA_DATA_DIR");
  // Unlike the XDG variables, a relative value is accepted here and made absolute against the
  // current working directory.
  if (value && *value) return fs::absolute(value);
  return std::nullopt;
}

fs::path Paths::configDir() {
  if (auto data = dataDir()) return ensure(*data / "config");
  return ensure(env("XDG_CONFIG_HOME").value_or(home() / ".config") / "sentrova");
}

fs::path Paths::stateDir() {
  if (auto data = dataDir()) return ensure(*data / "state");
  return ensure(env("XDG_STATE_HOME").value_or(home() / ".local" / "state") / "sentrova");
}

Result<void> Paths::takeDataDirArgument(std::vector<std::string>& args) {
  static constexpr std::string_view kOption = "--data-dir";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == kOption) {
      // An empty value fails too, since setDataDir would read it as removing the override.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        return Error{"--data-dir needs a folder"};
      }
      setDataDir(args[i + 1]);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      return {};
    }
    // Only the first occurrence is taken, and "--data-directory" does not match: the option must
    // end there or be followed by '='.
    if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=') {
      std::string value = arg.substr(kOption.size() + 1);
      if (value.empty()) {
        return Error{"--data-dir needs a folder"};
      }
      setDataDir(value);
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
      return {};
    }
  }
  return {};
}

}  // namespace platform::foundation
