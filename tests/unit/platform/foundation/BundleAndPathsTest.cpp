/*
 * Bundle and Paths are tested against temporary folders. Bundle's path() looks for a regular file
 * in the root or one level of subfolders, optionally limited to a named subfolder, and refuses
 * names that climb out with ".." or are absolute. entry() looks in the same places but also
 * accepts a FIFO or a folder. Paths gives config and state folders from a set data folder, the
 * SENTROVA_DATA_DIR environment variable, or XDG variables with HOME as fallback.
 * takeDataDirArgument strips a --data-dir option from an argument list and sets the data folder
 * from it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Paths.h"
#include "support/DataDirTest.h"
#include "support/TempDir.h"

using namespace platform::foundation;
namespace fs = std::filesystem;

namespace {

void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  // Makes the parent folders, then a one-byte file.
  std::ofstream(p) << "x";
}

TEST(Bundle, FindsFilesInTheRootAndItsDirectSubfolders) {
  TempDir root;
  touch(root.path() / "config.json");
  touch(root.path() / "sounds" / "alarm.mp3");
  touch(root.path() / "images" / "icons" / "deep.svg");
  touch(root.path() / "strings" / "ru.json");
  const Bundle bundle(root.path());

  struct Case {
    std::string name, ext, subdirectory;
    std::optional<fs::path> expected;
  };
  // The extension is accepted with or without a dot, or as part of the name. A subdirectory limits
  // the search to that folder. Names or subfolders with "..", absolute names, folders and the
  // empty name all find nothing.
  const std::vector<Case> cases = {
      {"config", "json", "", root.path() / "config.json"},
      {"alarm", "mp3", "", root.path() / "sounds" / "alarm.mp3"},
      {"alarm", ".mp3", "", root.path() / "sounds" / "alarm.mp3"},
      {"alarm.mp3", "", "", root.path() / "sounds" / "alarm.mp3"},
      {"alarm", "mp3", "sounds", root.path() / "sounds" / "alarm.mp3"},
      {"alarm", "mp3", "images", std::nullopt},
      {"alarm", "wav", "", std::nullopt},
      {"deep", "svg", "", std::nullopt},  // only one level of subfolders
      {"deep", "svg", "images/icons", root.path() / "images" / "icons" / "deep.svg"},
      {"sounds", "", "", std::nullopt},  // a folder is not a resource
      {"../config", "json", "sounds", std::nullopt},
      {"/etc/passwd", "", "", std::nullopt},
      {"config", "json", "..", std::nullopt},
      {"", "", "", std::nullopt},
  };
  for (const auto& c : cases) {
    // nullopt means not found.
    EXPECT_EQ(bundle.path(c.name, c.ext, c.subdirectory), c.expected)
        << c.name << " . " << c.ext << " in " << c.subdirectory;
  }
}

// entry() finds what path() finds, and else what stands at the name without being a regular
// file, for the reader to name; looked for in the same places.
TEST(Bundle, AnEntryIsWhateverStandsAtTheName) {
  TempDir root;
  touch(root.path() / "sounds" / "alarm.mp3");
  fs::create_directories(root.path() / "sounds");
  // A named pipe is not a regular file, so path() skips it while entry() reports it.
  ASSERT_EQ(::mkfifo((root.path() / "sounds" / "pipe.mp3").c_str(), 0600), 0);
  // A folder whose name looks like a resource file.
  fs::create_directories(root.path() / "images" / "folder.svg");
  const Bundle bundle(root.path());
  EXPECT_EQ(bundle.entry("alarm", "mp3"), root.path() / "sounds" / "alarm.mp3");
  EXPECT_FALSE(bundle.path("pipe", "mp3"));
  EXPECT_EQ(bundle.entry("pipe", "mp3"), root.path() / "sounds" / "pipe.mp3");
  EXPECT_EQ(bundle.entry("folder", "svg"), root.path() / "images" / "folder.svg");
  // The pipe is in sounds, so a search limited to images misses it.
  EXPECT_FALSE(bundle.entry("pipe", "mp3", "images"));
  EXPECT_FALSE(bundle.entry("absent", "mp3"));
  // ".." in the name is refused by entry() too.
  EXPECT_FALSE(bundle.entry("../sounds/pipe", "mp3", "images"));
}

class PathsTest : public DataDirTest {};

// Both folders sit under the fixture's data folder and exist once asked for.
TEST_F(PathsTest, DataDirHoldsConfigAndStateAndTheyAreCreated) {
  const fs::path config = Paths::configDir();
  const fs::path state = Paths::stateDir();
  EXPECT_EQ(config, dataDir() / "config");
  EXPECT_EQ(state, dataDir() / "state");
  EXPECT_TRUE(fs::is_directory(config));
  EXPECT_TRUE(fs::is_directory(state));
}

TEST_F(PathsTest, XdgFoldersAndHomeWithoutOverride) {
  const auto saved = Paths::dataDir();
  // The fixture's data folder is cleared so the environment decides.
  Paths::setDataDir({});
  const char* savedEnv = std::getenv("SENTROVA_DATA_DIR");
  // A SENTROVA_DATA_DIR already set would override what the steps below expect.
  ASSERT_EQ(savedEnv, nullptr) << "the test expects no data folder from the environment";
  // An empty string stands for "unset" when the value is put back.
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const std::string savedConfig =
      std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string savedState = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  auto restore = [&](const char* name, const std::string& value) {
    if (value.empty()) {
      unsetenv(name);
    } else {
      setenv(name, value.c_str(), 1);
    }
  };

  setenv("HOME", (dataDir() / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dataDir() / "xdg-config").c_str(), 1);
  // With no XDG_STATE_HOME, state falls back to HOME/.local/state/sentrova.
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(Paths::configDir(), dataDir() / "xdg-config" / "sentrova");
  EXPECT_EQ(Paths::stateDir(), dataDir() / "home" / ".local" / "state" / "sentrova");

  // A relative XDG value is ignored.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  setenv("XDG_STATE_HOME", (dataDir() / "xdg-state").c_str(), 1);
  // A relative XDG_CONFIG_HOME falls back to HOME/.config/sentrova.
  EXPECT_EQ(Paths::configDir(), dataDir() / "home" / ".config" / "sentrova");
  EXPECT_EQ(Paths::stateDir(), dataDir() / "xdg-state" / "sentrova");

  // The environment's data folder.
  setenv("SENTROVA_DATA_DIR", (dataDir() / "env").c_str(), 1);
  // The environment's data folder takes precedence over the XDG folders and holds config directly.
  EXPECT_EQ(Paths::configDir(), dataDir() / "env" / "config");
  unsetenv("SENTROVA_DATA_DIR");

  restore("HOME", savedHome);
  restore("XDG_CONFIG_HOME", savedConfig);
  restore("XDG_STATE_HOME", savedState);
  // An empty path clears the setting when none was set before.
  Paths::setDataDir(saved.value_or(fs::path{}));
}

TEST_F(PathsTest, DataDirArgument) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::vector<std::string> left;
    std::optional<std::string> dir;
  };
  const std::string d = (dataDir() / "profile").string();
  // --data-dir is taken with a separate value or after "=", and both words are removed. A missing
  // or empty value is an error that leaves the arguments as they were. A lookalike such as
  // --data-directory is left alone.
  const std::vector<Case> cases = {
      {{"--device", "sim", "--data-dir", d, "x"}, true, {"--device", "sim", "x"}, d},
      {{"--data-dir=" + d}, true, {}, d},
      {{"--device", "sim"}, true, {"--device", "sim"}, std::nullopt},
      {{"--data-dir"}, false, {"--data-dir"}, std::nullopt},
      {{"--data-dir="}, false, {"--data-dir="}, std::nullopt},
      {{"--data-directory", "x"}, true, {"--data-directory", "x"}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Reset before each case, so a refused argument can be seen to leave the data folder
    // unchanged.
    Paths::setDataDir(dataDir());
    auto args = c.args;
    const auto taken = Paths::takeDataDirArgument(args);
    EXPECT_EQ(taken.ok(), c.ok) << c.args.front();
    EXPECT_EQ(args, c.left) << c.args.front();
    if (!taken) {
      EXPECT_EQ(taken.error(), "--data-dir needs a folder") << c.args.front();
    }
    // Expects the taken folder, or else the fixture's own data folder.
    EXPECT_EQ(*Paths::dataDir(), fs::path(c.dir.value_or(dataDir().string()))) << c.args.front();
  }
}

}  // namespace
