/*
 * Writes the script into `folder`, runs the headless host on it with this run's profile, scale and
 * screenshot folder, and returns the host's exit status, plus the text it printed when `views` is
 * given.
 */
#include "support/ScriptRun.h"

#include <fstream>
#include <sstream>

int ScriptRun::run(const std::string& script, const platform::host::RootFactory& makeRoot,
                   std::string* views) const {
  std::filesystem::create_directories(folder);
  const auto file = folder / "script.txt";
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the host reads it.
  std::ofstream(file) << script;
  platform::host::HostOptions options;
  options.headless = true;
  options.script = file;
  options.profile = profile;
  options.scale = scale;
  options.screenshots = folder;
  std::ostringstream out;
  const auto profile = this->profile;
  const int status = platform::host::runHeadlessHost(
      options,
      [&] {
        platform::ui::DeviceProfile::setCurrent(profile);
        return makeRoot();
      },
      out);
  if (views) *views = out.str();
  return status;
}

std::optional<platform::gfx::Bitmap> ScriptRun::screenshot(const std::string& name) const {
  return platform::gfx::Bitmap::readPng(folder / name);
}
