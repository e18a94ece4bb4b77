/*
 * Runs the application headless on a script and reads back what it left: the settings file and
 * event log under its data folder and the screenshots under its work folder. seed writes settings
 * before a run, and the static helpers split and search its standard output.
 */
#include "support/HeadlessProgram.h"

#include <fstream>
#include <sstream>

namespace fd = platform::foundation;
namespace fs = std::filesystem;

ProcessRun HeadlessProgram::run(const std::string& script) const {
  fs::create_directories(folder);
  const fs::path file = folder / "script.txt";
  std::ofstream(file) << script;
  // The fixed entries set a known time zone and analytics key and remove the service addresses,
  // tokens and data folder the shell might set; the caller's environment follows them.
  std::vector<std::string> env{"TZ=UTC",
                               "SENTROVA_ANALYTICS_KEY=e2e-analytics-key",
                               "SENTROVA_TRANSLATIONS_URL",
                               "SENTROVA_TRANSLATIONS_TOKEN",
                               "SENTROVA_REMOTE_CONFIG_URL",
                               "SENTROVA_DATA_DIR",
                               "SENTROVA_ATTRIBUTION_TOKEN"};
  env.insert(env.end(), environment.begin(), environment.end());
  return runProcess({program, "--headless", "--script", file.string(), "--profile", profile,
                     "--scale", std::to_string(scale), "--data-dir", dataDir().string(),
                     "--screenshots", (folder / "shots").string()},
                    env, 300);
}

fd::UserDefaults HeadlessProgram::settings() const {
  return fd::UserDefaults(dataDir() / "config" / "settings.json");
}

void HeadlessProgram::seed(
    const std::vector<std::pair<std::string, fd::PropertyValue>>& values) const {
  auto store = settings();
  for (const auto& [key, value] : values) store.set(key, value);
  // Synchronized so the values reach the file before the program is started.
  store.synchronize();
}

std::vector<std::string> HeadlessProgram::events() const {
  // A missing log gives no lines; blank lines are skipped.
  std::ifstream in(dataDir() / "state" / "events.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::optional<platform::gfx::Bitmap> HeadlessProgram::screenshot(const std::string& name) const {
  return platform::gfx::Bitmap::readPng(folder / "shots" / (name + ".png"));
}

std::vector<std::string> HeadlessProgram::viewDumps(const std::string& out) {
  std::vector<std::string> dumps;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // Each line starting with "Window (" opens a new dump; lines before the first are dropped.
    if (line.rfind("Window (", 0) == 0) dumps.emplace_back();
    if (!dumps.empty()) dumps.back() += line + "\n";
  }
  return dumps;
}

int HeadlessProgram::count(const std::string& text, const std::string& what) {
  int n = 0;
  // Searching resumes one past each match, so matches may overlap: "aa" is found twice in "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
