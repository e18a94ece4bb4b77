// How a run of the program ends, seen from outside as a user or a session manager sees it: stop
// signals end it cleanly, settings that cannot be read now stop it before it starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/ChildProcess.h"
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
    EXPECT_EQ(std::distance(fs::directory_iterator(configDir()), {}), 1);
  }
}

TEST_F(ProgramEndingTest, EachStopSignalEndsAHeadlessRunCleanly) {
  // A drag of a day takes real time: the run is still going when the signal comes.
  const auto file = script("views\ndrag 10 10 20 20 86400\n");
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(number);
    ChildProcess::Options options;
    options.standardOutput = dir_.path() / "out.txt";
    options.standardError = dir_.path() / "err.txt";
    ChildProcess program(headless(file), options);
    ASSERT_TRUE(program.started());
    // Started once the view tree is out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readTextFile(options.standardOutput).empty() && program.waitFor(0) == -1 &&
           std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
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
