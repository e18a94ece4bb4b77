#pragma once
// Runs a headless-host script against a root view, the way the program's headless mode does:
// taps and drags at window points on the virtual clock, screenshots into `screenshots`.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/host/Hosts.h"
#include "platform/ui/DeviceProfile.h"

struct ScriptRun {
  std::filesystem::path folder;  // the script and its screenshots are written here
  platform::ui::DeviceProfile profile = platform::ui::DeviceProfile::phone();
  double scale = 1;

  // Makes `profile` the current one before `makeRoot` runs. Returns the exit status.
  int run(const std::string& script, const platform::host::RootFactory& makeRoot,
          std::string* views = nullptr) const;
  // A screenshot the script took.
  std::optional<platform::gfx::Bitmap> screenshot(const std::string& name) const;
};
