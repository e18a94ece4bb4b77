#pragma once
// The program itself run headless on the simulated device, as a person would run it from a
// shell: a script of commands, a data folder of its own (kept between runs of one test, so a
// second run is a restart), TZ=UTC and an analytics key, no outside service unless a test names
// one. Its log (standard error), what `views` printed (standard output), its settings, event log
// and screenshots are there to check.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Bitmap.h"
#include "support/ChildProcess.h"

struct HeadlessProgram {
  // `program`: the executable (SENTROVA_EXECUTABLE in the end-to-end tests).
  explicit HeadlessProgram(std::string program) : program(std::move(program)) {}

  std::string program;
  std::filesystem::path folder;  // set before the first run
  std::string profile = "phone";
  int scale = 2;  // pixels per point of the screenshots
  // "NAME=value" entries added to the program's environment.
  std::vector<std::string> environment;

  // Runs the script to its end.
  ProcessRun run(const std::string& script) const;

  std::filesystem::path dataDir() const { return folder / "data"; }
  // The settings store the program keeps (read afresh).
  platform::foundation::UserDefaults settings() const;
  // Stores values before a run, as an earlier run would have.
  void seed(
      const std::vector<std::pair<std::string, platform::foundation::PropertyValue>>& values) const;
  // The analytics event log, one JSON object a line.
  std::vector<std::string> events() const;
  std::optional<platform::gfx::Bitmap> screenshot(const std::string& name) const;

  // What each `views` command printed, in order.
  static std::vector<std::string> viewDumps(const std::string& out);
  // How often `what` occurs in `text`.
  static int count(const std::string& text, const std::string& what);
};
