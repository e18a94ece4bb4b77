#pragma once
// Where the program keeps its files. Settings and history go in the config folder
// ($XDG_CONFIG_HOME/sentrova, by default ~/.config/sentrova); logs and event logs in the state
// folder ($XDG_STATE_HOME/sentrova, by default ~/.local/state/sentrova). A data folder
// (`--data-dir DIR` or $SENTROVA_DATA_DIR) puts both under DIR, as DIR/config and DIR/state.
// Folders are created when asked for. Thread-safe.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::foundation {

class Paths {
 public:
  static std::filesystem::path configDir();
  static std::filesystem::path stateDir();

  // Overrides $SENTROVA_DATA_DIR; an empty path removes the override.
  static void setDataDir(const std::filesystem::path& dir);
  static std::optional<std::filesystem::path> dataDir();

  // Takes `--data-dir DIR` (or `--data-dir=DIR`) out of the arguments and applies it. Fails when
  // the option has no value.
  static Result<void> takeDataDirArgument(std::vector<std::string>& args);
};

}  // namespace platform::foundation
