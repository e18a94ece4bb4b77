// Settings across the end of a process. A writer process that stores and synchronises settings
// in a loop is killed with SIGKILL at random moments; after every kill the file must load
// cleanly and hold one consistent generation of values: the one last reported as synchronised,
// or the one being written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace pf = platform::foundation;
namespace fs = std::filesystem;

namespace {

constexpr int kDates = 64;

// Every key holds a value derived from the same generation number n.
std::map<std::string, pf::PropertyValue> generation(std::int64_t n) {
  std::vector<pf::Date> history;
  for (int i = 0; i < kDates; ++i) history.push_back(pf::Date{double(n) + i / 3.0});
  return {
      {"count", n},
      {"sensitivity", float(n % 1000) / 1000.0f},
      {"firstOpen", n % 2 == 0},
      {"sound", pf::dataFromString(R"({"sound)" + std::to_string(n) + R"(":{}})")},
      {"history", history},
      {"text", std::string(512, char('a' + n % 26)) + std::to_string(n)},
  };
}

// The generation the store holds, or -1 for an empty store; fails the test on a mix.
std::int64_t generationIn(const pf::UserDefaults& loaded) {
  const auto count = loaded.value<std::int64_t>("count");
  for (const auto& [key, value] : generation(count.value_or(-1))) {
    if (count) {
      EXPECT_EQ(loaded.object(key), value) << key << " mixed at generation " << *count;
    } else {
      EXPECT_FALSE(loaded.object(key).has_value()) << key << " without a count";
    }
  }
  return count.value_or(-1);
}

[[noreturn]] void runWriter(const fs::path& file, int reportFd) {
  pf::UserDefaults store(file);
  std::int64_t n = store.value<std::int64_t>("count").value_or(-1);
  for (;;) {
    ++n;
    for (auto& [key, value] : generation(n)) store.set(key, std::move(value));
    if (!store.synchronize()) ::_exit(3);
    if (::write(reportFd, &n, sizeof n) != sizeof n) ::_exit(4);
  }
}

// Microseconds from starting a writer to its first synchronised generation: on a busy machine
// far longer than on an idle one.
int firstSyncMicroseconds() {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  int fds[2];
  if (::pipe(fds) != 0) return 0;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    runWriter(file, fds[1]);
  }
  ::close(fds[1]);
  std::int64_t n = 0;
  const bool reported = child > 0 && ::read(fds[0], &n, sizeof n) == sizeof n;
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (child > 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  ::close(fds[0]);
  if (!reported) return 0;
  return int(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

}  // namespace

TEST(SettingsCrash, KilledWriterLeavesOldOrNewValuesNeverAMix) {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  std::mt19937 random(20261214);
  // Kills land anywhere from the writer's start to a few generations in, however slow the
  // machine is today.
  const int slowest = std::max(8000, 3 * firstSyncMicroseconds());
  std::uniform_int_distribution<int> delayMicroseconds(0, slowest);

  std::int64_t previous = -1;
  int killedMidWrite = 0;
  // At least 200 kills, and more (up to 2000) until one lands inside a write; on a memory-backed
  // folder writes are so quick that few do.
  for (int round = 0; round < 200 || (killedMidWrite == 0 && round < 2000); ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      runWriter(file, fds[1]);
    }
    ::close(fds[1]);
    // The random moment counts from the writer's first synchronised generation, so that the
    // kill lands in its write loop however long the fork and start-up take on a busy machine.
    std::int64_t reported = previous;
    ASSERT_EQ(::read(fds[0], &reported, sizeof reported), ssize_t(sizeof reported));
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

    for (std::int64_t n; ::read(fds[0], &n, sizeof n) == sizeof n;) reported = n;
    ::close(fds[0]);

    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename().string().rfind(".settings-tmp-", 0) == 0) ++killedMidWrite;

    pf::LogCapture capture;
    pf::UserDefaults loaded(file);
    ASSERT_TRUE(capture.lines().empty()) << "round " << round << ": " << capture.lines()[0];
    const std::int64_t found = generationIn(loaded);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "round " << round;
    ASSERT_TRUE(found == reported || found == reported + 1)
        << "round " << round << ": file holds " << found << ", last synchronised " << reported;
    ASSERT_GE(found, previous);
    previous = found;
  }
  EXPECT_GT(previous, 0) << "the writer never got going";
  EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a write; the test saw nothing";
}

// A value set but never synchronised reaches the file when the process ends normally, and is
// lost (the file keeps the last synchronised state) when it is killed. The child is a fresh run
// of this test program, not a fork: a forked copy of a process that has started worker threads
// cannot run that process's exit handlers.
namespace {

constexpr const char* kExitChildFolder = "SENTROVA_TEST_SETTINGS_EXIT_FOLDER";
constexpr const char* kExitChildEnding = "SENTROVA_TEST_SETTINGS_EXIT_ENDING";

// Runs SettingsExitChild below in a new process; its exit status (128 + n after signal n).
int runExitChild(const fs::path& folder, const std::string& ending) {
  const auto self = fs::read_symlink("/proc/self/exe");
  const auto run = runProcess({self.string(), "--gtest_filter=SettingsExitChild.*"},
                              {std::string(kExitChildFolder) + "=" + folder.string(),
                               std::string(kExitChildEnding) + "=" + ending,
                               // the child runs its one test whichever shard runs this one
                               "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"});
  EXPECT_NE(run.status, -1) << "the child never ended\n" << run.out << run.err;
  return run.status;
}

}  // namespace

// Only as the child of the test below: sets firstOpen (true to begin with, false otherwise) in
// the standard store of the folder it is given and ends as told, without synchronising unless
// it begins.
TEST(SettingsExitChild, SetsAValueAndEnds) {
  const char* folder = std::getenv(kExitChildFolder);
  const char* ending = std::getenv(kExitChildEnding);
  if (!folder || !ending) GTEST_SKIP() << "run only by SettingsExit";
  pf::Paths::setDataDir(folder);
  auto& store = pf::UserDefaults::standard();
  const std::string how = ending;
  if (how == "begin") {
    store.set("firstOpen", true);
    ASSERT_TRUE(store.synchronize());
    return;
  }
  store.set("firstOpen", false);
  if (how == "kill") ::kill(::getpid(), SIGKILL);
  // "exit": the program ends as any program does, through main's return.
}

TEST(SettingsExit, UnsyncedWritesAreFlushedAtACleanExitOnly) {
  TempDir folder;
  const auto previous = pf::Paths::dataDir();
  pf::Paths::setDataDir(folder.path());
  const fs::path file = pf::Paths::configDir() / "settings.json";
  pf::Paths::setDataDir(previous.value_or(fs::path{}));

  ASSERT_EQ(runExitChild(folder.path(), "begin"), 0);
  ASSERT_EQ(pf::UserDefaults(file).value<bool>("firstOpen"), true);
  EXPECT_EQ(runExitChild(folder.path(), "kill"), 128 + SIGKILL);
  EXPECT_EQ(pf::UserDefaults(file).value<bool>("firstOpen"), true);
  EXPECT_EQ(runExitChild(folder.path(), "exit"), 0);
  EXPECT_EQ(pf::UserDefaults(file).value<bool>("firstOpen"), false);
}
