// sentrova-recognize run as a user runs it: a usable model and file give the reports; a missing,
// damaged or wrong model or file gives one clear line and exit 1; the user's settings and the
// temporary folder are left as they were, whatever TMPDIR says.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/ChildProcess.h"
#include "support/NotRegularFiles.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The shipped model and a clap recording; tests that need a broken model write it into their own
// resources folder instead.
const std::string kModel = std::string(SENTROVA_SOURCE_DIR) + "/resources/MySoundClassifier24.snsc";
const std::string kClap = std::string(SENTROVA_TEST_DIR) + "/fixtures/sound/clap_16k.wav";

class RecognizeCommandTest : public testing::Test {
 protected:
  // Makes the settings folder and the temporary folder every run is pointed at, so the last test
  // can inspect both afterwards.
  void SetUp() override {
    fs::create_directories(home_.path() / "config" / "sentrova");
    fs::create_directories(home_.path() / "tmp");
  }

  ProcessRun recognize(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), SENTROVA_RECOGNIZE_EXECUTABLE);
    // The caller's entries come first; HOME and the XDG folders then point into this test's own
    // folder, and SENTROVA_DATA_DIR without a value removes any inherited one.
    env.push_back("HOME=" + home_.path().string());
    env.push_back("XDG_CONFIG_HOME=" + (home_.path() / "config").string());
    env.push_back("XDG_STATE_HOME=" + (home_.path() / "state").string());
    env.push_back("SENTROVA_DATA_DIR");
    bool tmpGiven = false;
    // TMPDIR is set only when the caller gave none, so a test can point it elsewhere.
    for (const auto& e : env) tmpGiven = tmpGiven || e.rfind("TMPDIR=", 0) == 0;
    if (!tmpGiven) env.push_back("TMPDIR=" + (home_.path() / "tmp").string());
    return runProcess(args, env);
  }

  fs::path settingsFile() const { return home_.path() / "config" / "sentrova" / "settings.json"; }

  TempDir home_;
};

// The one line a failed run prints, without its program name.
std::string onlyLine(const ProcessRun& run) {
  // Expects rather than asserts, so a bad line is reported while the caller's own checks still run
  // on it.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.rfind("sentrova-recognize: ", 0), 0u) << run.err;
  return run.err;
}

}  // namespace

TEST_F(RecognizeCommandTest, AClapIsReportedWithItsTime) {
  const auto run = recognize({kClap});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(" clap\n"), std::string::npos) << run.out;
}

TEST_F(RecognizeCommandTest, AnUnusableModelStopsTheRunWithItsReason) {
  std::ifstream in(kModel, std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string flipped = good;
  // Flips one bit 100 bytes before the end; the file keeps its length, and the run is expected to
  // name a checksum.
  flipped[good.size() - 100] ^= 0x04;
  struct Case {
    const char* what;
    // Writes the model (or what stands in its place) into the resources folder.
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, "not in the resources"},
      {"a folder", [](const fs::path& m) { fs::create_directory(m); },
       "it is a folder, not a regular file"},
      {"a FIFO", [](const fs::path& m) { ::mkfifo(m.c_str(), 0600); },
       "it is a FIFO, not a regular file"},
      {"truncated",
       [&](const fs::path& m) { std::ofstream(m, std::ios::binary) << good.substr(0, 5000); },
       "truncated"},
      {"a changed weight",
       [&](const fs::path& m) { std::ofstream(m, std::ios::binary) << flipped; }, "checksum"},
  };
  for (const auto& c : cases) {
    TempDir resources;
    c.make(resources.path() / "MySoundClassifier24.snsc");
    // Each case gets a fresh resources folder, so a folder or FIFO made by one case cannot reach
    // the next.
    const auto run = recognize({kClap}, {"SENTROVA_RESOURCES=" + resources.path().string()});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(onlyLine(run).find(c.reason), std::string::npos) << c.what << ": " << run.err;
    // A failed run prints nothing on standard output, only its one line on standard error.
    EXPECT_EQ(run.out, "") << c.what;
  }
}

TEST_F(RecognizeCommandTest, AnUnreadableSoundFileStopsTheRunWithOneLine) {
  // None may block the run or read without end.
  std::vector<NotARegularFile> cases = notRegularFiles();
  cases.insert(cases.end(), {
                                {"missing", [](const fs::path&) {}, "does not exist"},
                                {"257 MB",
                                 [](const fs::path& f) {
                                   std::ofstream(f, std::ios::binary) << "RIFF";
                                   // 257u << 20 is 269,484,032 bytes, 1 MB past the 256 MB limit;
                                   // resize_file extends the file behind its RIFF header without
                                   // the test writing those bytes.
                                   fs::resize_file(f, 257u << 20);
                                 },
                                 "larger than 256 MB"},
                            });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = home_.path() / "sound.wav";
    // The previous case may have left a file, folder or FIFO at the same path, so it is removed
    // before each case is made.
    fs::remove(file);
    c.make(file);
    const auto run = recognize({file.string()});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string line = onlyLine(run);
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
  }
}

TEST_F(RecognizeCommandTest, ASensitivityOutsideZeroToOneIsSaidAndTheNearestEndUsed) {
  const struct {
    const char* given;
    const char* used;  // null: used as given, nothing said
  } cases[] = {{"-1", "0"}, {"1e30", "1"}, {"1.0001", "1"}, {"-0.0", nullptr}, {"1", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const auto run = recognize({kClap, "--find-sensitivity", c.given});
    // The run succeeds with the clamped value in every case; only standard error differs between
    // them.
    EXPECT_EQ(run.status, 0) << run.err;
    if (c.used) {
      EXPECT_EQ(run.err, std::string("sentrova-recognize: --find-sensitivity ") + c.given +
                             " is outside 0 to 1; " + c.used + " is used\n");
    } else {
      EXPECT_EQ(run.err, "");
    }
  }
}

TEST_F(RecognizeCommandTest, TheUsersSettingsAndTheTemporaryFolderAreLeftAlone) {
  // The stored sensitivity 0.25 differs from the 0.9 each run is given, so a run that saved its
  // option would change the file.
  const std::string settings =
      R"({"format":"sentrova-settings","values":{"findSensitivity":{"type":"float","value":0.25}},"version":1})"
      "\n";
  std::ofstream(settingsFile(), std::ios::binary) << settings;
  const std::string tmp = (home_.path() / "tmp").string();
  // TMPDIR is tried as the test's own empty folder, as /proc, where files cannot be made, and as a
  // folder that does not exist; each run must still succeed.
  for (const std::string& dir : {tmp, std::string("/proc"), (home_.path() / "no-such").string()}) {
    const auto run = recognize({kClap, "--find-sensitivity", "0.9"}, {"TMPDIR=" + dir});
    EXPECT_EQ(run.status, 0) << "TMPDIR=" << dir << ": " << run.err;
    EXPECT_EQ(readTextFile(settingsFile()), settings) << "TMPDIR=" << dir;
    // Only the settings file may remain in its folder, so no temporary or backup copy is left
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(settingsFile().parent_path()), {}), 1);
    // The test's tmp folder is checked after every run, also when TMPDIR pointed elsewhere.
    EXPECT_TRUE(fs::is_empty(tmp)) << "TMPDIR=" << dir;
  }
}
