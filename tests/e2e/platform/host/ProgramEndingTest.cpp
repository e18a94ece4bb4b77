// How a run of the program ends, seen from outside as a user or a session manager sees it: stop
// signals end it cleanly, settings that cannot be read now stop it before it starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/NotRegularFiles.h"
#include "support/SilentServer.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class ProgramEndingTest : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(configDir()); }

  fs::path configDir() const { return dir_.path() / "data" / "config"; }

  fs::path script(const std::string& text) const {
    const auto file = dir_.path() / "script.txt";
    std::ofstream(file) << text;
    return file;
  }

  std::vector<std::string> headless(const fs::path& script) const {
    return {SENTROVA_EXECUTABLE, "--headless",        "--script",
            script.string(),     "--data-dir",        (dir_.path() / "data").string(),
            "--screenshots",     dir_.path().string()};
  }

  // A headless run that goes on until it is stopped (a drag of a day takes real time), returned
  // once its view tree is out (or it ended).
  std::unique_ptr<ChildProcess> startLongRun(ChildProcess::Options& options) const {
    options.standardOutput = dir_.path() / "out.txt";
    options.standardError = dir_.path() / "err.txt";
    auto program = std::make_unique<ChildProcess>(
        headless(script("views\ndrag 10 10 20 20 86400\n")), options);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (program->started() && readTextFile(options.standardOutput).empty() &&
           program->waitFor(0) == -1 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return program;
  }

  // The lines of a run's log that name `file`.
  static std::vector<std::string> linesNaming(const ProcessRun& run, const fs::path& file) {
    std::vector<std::string> said;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
      if (line.find(file.string()) != std::string::npos) said.push_back(line);
    }
    return said;
  }

  TempDir dir_;
};

}  // namespace

TEST_F(ProgramEndingTest, SettingsThatCannotBeReadNowStopItUntouched) {
  const struct {
    const char* name;
    void (*make)(const fs::path&);
  } cases[] = {
      {"FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }},
      {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto settings = configDir() / "settings.json";
    fs::remove(settings);
    c.make(settings);
    const auto type = fs::symlink_status(settings).type();
    const auto run = runProcess(headless(script("views\n")), {}, 60);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("cannot be used"), std::string::npos) << run.err;
    EXPECT_EQ(fs::symlink_status(settings).type(), type);
    // Nothing beside it but the lock the run held.
    for (const auto& entry : fs::directory_iterator(configDir()))
      EXPECT_TRUE(entry.path() == settings || entry.path().filename() == ".lock") << entry.path();
  }
}

TEST_F(ProgramEndingTest, EachStopSignalEndsAHeadlessRunCleanly) {
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(number);
    ChildProcess::Options options;
    const auto running = startLongRun(options);
    auto& program = *running;
    ASSERT_TRUE(program.started());
    ASSERT_EQ(program.waitFor(0), -1) << readTextFile(options.standardError);
    program.signal(number);
    EXPECT_EQ(program.waitFor(60), 0) << readTextFile(options.standardError);
    EXPECT_NE(
        readTextFile(options.standardError).find("Stopped by signal " + std::to_string(number)),
        std::string::npos)
        << readTextFile(options.standardError);
    EXPECT_TRUE(fs::is_regular_file(configDir() / "settings.json"));
  }
}

// A stop signal that comes while the configuration or the translations are being asked of a
// server that never answers ends the run at once, settings saved: the request is given up, not
// waited out (the configuration's lasts up to 10 s, the translations' is idle for at most 5 s).
TEST_F(ProgramEndingTest, AStopSignalGivesUpARequestThatIsNeverAnswered) {
  const struct {
    const char* variable;
    double requestSeconds;
  } services[] = {{"SENTROVA_REMOTE_CONFIG_URL", 10}, {"SENTROVA_TRANSLATIONS_URL", 5}};
  for (const auto& service : services) {
    SCOPED_TRACE(service.variable);
    fs::remove_all(dir_.path() / "data");
    SilentServer server;
    ChildProcess::Options options;
    options.standardError = dir_.path() / "err.txt";
    options.environment = {std::string(service.variable) + "=" + server.url()};
    ChildProcess program(headless(script("wait 60\nviews\n")), options);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(server.accept(60)) << readTextFile(options.standardError);
    program.signal(SIGTERM);
    const auto signalled = std::chrono::steady_clock::now();
    // Generous for a loaded machine, yet well short of the request's own end.
    const int status = program.waitFor(service.requestSeconds * 0.8);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    const std::string err = readTextFile(options.standardError);
    EXPECT_EQ(status, 0) << "ended " << took << " s after the signal\n" << err;
    EXPECT_NE(err.find("Stopped by signal " + std::to_string(SIGTERM)), std::string::npos) << err;
    EXPECT_EQ(err.find("timed out"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_regular_file(configDir() / "settings.json")) << err;
  }
}

// One instance per data folder: a second one, windowed or headless, says in one line which folder
// is in use and by which process, and stops before touching anything there (the first one's
// half-written save included), also when the file of the holder's number has been removed or
// replaced meanwhile. The hold goes with the first one's process, SIGKILL included.
TEST_F(ProgramEndingTest, ASecondInstanceOnTheSameDataStopsWithOneLine) {
  ChildProcess::Options options;
  const auto first = startLongRun(options);
  ASSERT_EQ(first->waitFor(0), -1) << readTextFile(options.standardError);
  const auto halfWritten = configDir() / ".settings-tmp-inflight";
  std::ofstream(halfWritten) << "being written";

  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"headless", headless(script("views\n"))},
      {"window", {SENTROVA_EXECUTABLE, "--data-dir", (dir_.path() / "data").string()}},
  };
  const fs::path number = configDir() / ".lock";
  const struct {
    const char* what;
    void (*change)(const fs::path&);
  } numberFiles[] = {
      {"as written", [](const fs::path&) {}},
      {"removed", [](const fs::path& f) { fs::remove(f); }},
      {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }},
  };
  for (const auto& n : numberFiles) {
    n.change(number);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", the number's file " + n.what);
      // No display: a window instance that got past the check would fail at once, not hang.
      const auto run = runProcess(c.args, {"DISPLAY", "WAYLAND_DISPLAY"}, 60);
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_NE(run.err.find("The folder " + configDir().string() + " is in use by process " +
                             std::to_string(first->pid())),
                std::string::npos)
          << run.err;
      EXPECT_TRUE(fs::exists(halfWritten));
    }
  }

  first->signal(SIGKILL);
  first->waitFor(60);
  const auto next = runProcess(headless(script("views\n")), {}, 60);
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_FALSE(fs::exists(halfWritten));  // a leftover now, cleared by the new holder
}

// Every other file the program reads or appends to at start-up: what is not a regular file in its
// place blocks nothing and costs a line naming it, and the run goes on.
TEST_F(ProgramEndingTest, OtherFilesThatAreNotRegularFilesAreSaidAndSkipped) {
  const fs::path resources = dir_.path() / "resources";
  const fs::path stateDir = dir_.path() / "data" / "state";
  const struct {
    const char* name;
    fs::path file;
    bool saidOnce;  // else at each of the configuration's tries
  } files[] = {
      {"services.conf", configDir() / "services.conf", true},
      {"events.jsonl", stateDir / "events.jsonl", true},
      {"remote-config.json", resources / "remote-config.json", false},
      {"en.strings", resources / "strings" / "en.strings", true},
  };
  for (const auto& file : files) {
    for (const auto& kind : notRegularFiles()) {
      SCOPED_TRACE(std::string(file.name) + " as a " + kind.name);
      // The shipped resources, each a link, but for the file under test.
      linkedResources(resources, {"strings"});
      // A first launch each time, which writes an event.
      fs::remove_all(dir_.path() / "data");
      fs::create_directories(stateDir);
      fs::create_directories(configDir());
      fs::remove(file.file);
      kind.make(file.file);
      const auto run = runProcess(
          headless(script("wait 1\nviews\n")),
          {"SENTROVA_RESOURCES=" + resources.string(), "SENTROVA_ANALYTICS_KEY=test-key"}, 120);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_FALSE(run.out.empty());  // the views were printed
      const auto said = linesNaming(run, file.file);
      ASSERT_FALSE(said.empty()) << run.err;
      if (file.saidOnce) {
        EXPECT_EQ(said.size(), 1u) << run.err;
      }
      for (const auto& line : said) EXPECT_NE(line.find(kind.reason), std::string::npos) << line;
    }
  }
}

// What is not a regular file among the fonts is said in one line and left out, as a font that is
// not there: one more beside the faces costs nothing else, one in place of the interface's face
// stops the run when that face is first wanted. Neither is waited on.
TEST_F(ProgramEndingTest, FontsThatAreNotRegularFilesAreSaidAndLeftOut) {
  const struct {
    const char* name;
    bool needed;
  } fonts[] = {{"Extra.ttf", false}, {"Onest-Regular.ttf", true}};
  for (const auto& font : fonts) {
    for (const auto& kind : notRegularFiles()) {
      SCOPED_TRACE(std::string(font.name) + " as a " + kind.name);
      const fs::path resources = linkedResources(dir_.path() / "resources", {"fonts"});
      const fs::path file = resources / "fonts" / font.name;
      fs::remove(file);
      kind.make(file);
      fs::remove_all(dir_.path() / "data");
      const auto run = runProcess(headless(script("wait 10\nviews\n")),
                                  {"SENTROVA_RESOURCES=" + resources.string()}, 120);
      const auto said = linesNaming(run, file);
      ASSERT_EQ(said.size(), 1u) << run.err;
      EXPECT_NE(said[0].find(kind.reason), std::string::npos) << said[0];
      if (font.needed) {
        EXPECT_NE(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("Font face not found: \"Onest-Regular\""), std::string::npos)
            << run.err;
      } else {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.out.empty());  // the views were printed
      }
    }
  }
}
