#pragma once
// The program's command line:
//
//   sentrova [--profile phone|classic|tablet] [--scale N] [--data-dir DIR] [--device sim|linux]
//   sentrova --headless --script FILE [--profile ...] [--scale N] [--data-dir DIR]
//            [--screenshots DIR] [--device sim|linux]
//
// The window host runs on the real device by default, the headless host on the simulated one.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.h"
#include "platform/ui/DeviceProfile.h"

namespace platform::host {

// --device sim: the simulated device; --device linux: this machine's devices.
enum class DeviceKind { simulated, system };

struct HostOptions {
  bool headless = false;
  std::filesystem::path script;
  ui::DeviceProfile profile = ui::DeviceProfile::phone();
  std::optional<double> scale;  // absent: 2 headless, fitting the screen in a window
  std::optional<std::filesystem::path> dataDir;
  std::filesystem::path screenshots = ".";
  DeviceKind device = DeviceKind::system;
  bool help = false;
};

// Fails with what is wrong with the command line ("unknown option '--fast'").
foundation::Result<HostOptions> parseHostOptions(const std::vector<std::string>& args);
const char* hostUsage();

}  // namespace platform::host
