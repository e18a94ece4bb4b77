/*
 * Turns the command line into a run. It parses the options and sets process-wide state: the data
 * folder, fonts, device profile and device backends. Then it hands one of the two hosts a factory
 * that launches the application and yields its window. The settings check runs only after the data
 * folder is set, and the root is made only when the host calls the factory.
 */
#include "platform/host/ApplicationMain.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/host/HostOptions.h"
#include "platform/host/Hosts.h"
#include "platform/host/LinuxDevices.h"
#include "platform/host/SimulatedDevices.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Window.h"

namespace platform::host {

int applicationMain(int argc, char** argv,
                    const std::function<std::shared_ptr<ui::ApplicationDelegate>()>& makeDelegate) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = parseHostOptions(args);
  // Bad options exit with 2, with the reason and the usage on stderr; --help prints the usage to
  // stdout and exits 0.
  if (!parsed) {
    std::fprintf(stderr, "sentrova: %s\n%s", parsed.error().c_str(), hostUsage());
    return 2;
  }
  const HostOptions& options = *parsed;
  if (options.help) {
    std::printf("%s", hostUsage());
    return 0;
  }
  if (options.dataDir) foundation::Paths::setDataDir(*options.dataDir);
  // Settings that cannot be read now (not a parse problem) stop the run before anything could
  // replace them; the store has said why.
  if (foundation::UserDefaults::standardLoadError()) return 1;
  gfx::registerResourceFonts();
  ui::DeviceProfile::setCurrent(options.profile);
  // The whole set of device backends, chosen once here.
  std::shared_ptr<SimulatedDevices> simulatedDevices;
  if (options.device == DeviceKind::simulated) {
    simulatedDevices = SimulatedDevices::install();
  } else {
    LinuxDevices::install();
  }
  // Captures by reference, which holds because the hosts call it before applicationMain returns.
  // An empty delegate factory or a launch without a window still leaves the host a window to show.
  RootFactory makeRoot = [&]() -> std::shared_ptr<ui::View> {
    auto window = ui::Application::shared().launch(makeDelegate ? makeDelegate() : nullptr);
    if (!window) {
      foundation::log("The application made no window: showing an empty one");
      window = std::make_shared<ui::Window>();
    }
    return window;
  };
  int status = options.headless ? runHeadlessHost(options, makeRoot, std::cout)
                                : runWindowHost(options, makeRoot);
  // Runs after either host returns, whatever its status.
  ui::Application::shared().resignActive();
  return status;
}

}  // namespace platform::host
