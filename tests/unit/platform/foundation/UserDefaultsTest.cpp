/*
 * Tests UserDefaults, a key-value settings store kept as a JSON file, whose values are
 * PropertyValue variants read back either as they are or as one exact type. A set is visible in
 * memory at once, and the file is written by synchronize or when the store ends. Most tests work
 * on disk: an exclusive lock on the folder, files that are wholly or partly unreadable and are
 * copied aside under a settings.json.bad- name, files that cannot be read now, symlinks and
 * running out of file handles. Log output is checked through LogCapture, and the helpers at the
 * top read, write and list files and compare values with NaN equal to NaN.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TempDir.h"

namespace pf = platform::foundation;
namespace fs = std::filesystem;
using pf::Data;
using pf::Date;
using pf::PropertyValue;
using pf::UserDefaults;

namespace {

// Reads in binary mode so the bytes compare exactly with what was written.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Overwrites any file at the path; the unnamed stream closes, and so flushes, at the end of the
// statement.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Sorting makes listings comparable and fixes their order: a kept-aside copy named
// settings.json.bad-… sorts after settings.json, which is why later tests look for it at index 1.
std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Equality that also holds for NaN (the store must keep it, not turn it into something else).
bool sameValue(const PropertyValue& a, const PropertyValue& b) {
  // Values of different alternatives never match, so a float and a double of the same value
  // differ.
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) {
    float g = std::get<float>(b);
    return (std::isnan(*f) && std::isnan(g)) || *f == g;
  }
  if (auto* d = std::get_if<double>(&a)) {
    double e = std::get<double>(b);
    return (std::isnan(*d) && std::isnan(e)) || *d == e;
  }
  return a == b;
}

}  // namespace

TEST(UserDefaults, EveryValueKeepsItsTypeAndExactValueThroughTheFile) {
  TempDir folder;
  // The fixed seed gives the same fifty dates, between 0 and 1e9 seconds, on every run, so a
  // failure can be repeated.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> seconds(0, 1e9);
  std::vector<Date> dates;
  for (int i = 0; i < 50; ++i) dates.push_back(Date{seconds(random)});
  Data allBytes;
  for (int b = 0; b < 256; ++b) allBytes.push_back(std::uint8_t(b));

  // Each alternative is taken to its edges: both flags, a denormal and a NaN float, a double that
  // is not exactly 0.3, negative infinity, both int64 limits, text with non-ASCII letters, quotes
  // and a newline, data of 0, 1, 2 and 3 bytes and all 256 byte values, a date with more digits
  // than a double keeps, and empty and filled date lists.
  const std::map<std::string, PropertyValue> values = {
      {"flag", true},
      {"flagFalse", false},
      {"float", 0.7f},
      {"floatTiny", std::numeric_limits<float>::denorm_min()},
      {"floatNaN", std::numeric_limits<float>::quiet_NaN()},
      {"double", 0.1 + 0.2},
      {"doubleInf", -std::numeric_limits<double>::infinity()},
      {"intMin", std::numeric_limits<std::int64_t>::min()},
      {"intMax", std::numeric_limits<std::int64_t>::max()},
      {"text", std::string("Ошибка: Видео не найдено \"quoted\"\n")},
      {"dataEmpty", Data{}},
      {"data1", Data{0xff}},
      {"data2", Data{0x00, 0x80}},
      {"data3", Data{1, 2, 3}},
      {"dataAll", allBytes},
      {"enumJson", pf::dataFromString(R"({"takeOutOfPocket":{}})")},
      {"date", Date{801234567.123456789}},
      {"datesEmpty", std::vector<Date>{}},
      {"dates", dates},
  };
  {
    // The writing store ends with its scope, so the reload reads the file and not a live store.
    UserDefaults store(folder.path() / "settings.json");
    for (const auto& [key, value] : values) store.set(key, value);
    ASSERT_TRUE(store.synchronize());
  }
  UserDefaults reloaded(folder.path() / "settings.json");
  for (const auto& [key, value] : values) {
    // object returns the stored variant whatever its alternative; an absent key gives an empty
    // optional.
    auto stored = reloaded.object(key);
    ASSERT_TRUE(stored.has_value()) << key;
    EXPECT_TRUE(sameValue(*stored, value)) << key;
  }
  EXPECT_FALSE(reloaded.object("absent").has_value());
}

TEST(UserDefaults, TypedReadIsNotSetForAnotherType) {
  TempDir folder;
  UserDefaults store(folder.path() / "settings.json");
  store.set("sensitivity", std::string("loud"));
  store.set("flag", true);
  store.set("float", 0.5f);
  // value<T> gives a value only when the stored alternative is exactly T: there is no conversion
  // from text, from bool to int64 or from float to double.
  EXPECT_EQ(store.value<float>("sensitivity"), std::nullopt);
  EXPECT_EQ(store.value<std::int64_t>("flag"), std::nullopt);
  EXPECT_EQ(store.value<double>("float"), std::nullopt);
  EXPECT_EQ(store.value<float>("float"), 0.5f);
  EXPECT_EQ(store.value<bool>("flag"), true);
}

TEST(UserDefaults, FileFormatIsStable) {
  TempDir folder;
  UserDefaults store(folder.path() / "settings.json");
  store.set("b", false);
  store.set("a", Data{'h', 'i'});
  store.set("c", std::vector<Date>{Date{1.5}});
  ASSERT_TRUE(store.synchronize());
  // The expected text fixes the layout: keys sorted at each level, no spaces, every value tagged
  // with its type, data as base64 (the bytes 'h','i' become aGk=), dates as plain seconds, and a
  // trailing newline.
  EXPECT_EQ(readFile(store.filePath()),
            R"({"format":"sentrova-settings","values":{"a":{"type":"data","value":"aGk="},)"
            R"("b":{"type":"bool","value":false},"c":{"type":"dates","value":[1.5]}},)"
            R"("version":1})"
            "\n");
}

TEST(UserDefaults, WritesAreVisibleAtOnceAndFlushedWhenTheStoreEnds) {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  {
    UserDefaults store(file);
    store.set("firstOpen", false);
    EXPECT_EQ(store.value<bool>("firstOpen"), false);
    EXPECT_FALSE(fs::exists(file));  // nothing written before a synchronise or the end
    // Removing a key that was never set must not fail.
    store.removeObject("missing");
  }
  // No synchronize was called, so the value on disk comes from the store's destructor.
  EXPECT_EQ(UserDefaults(file).value<bool>("firstOpen"), false);

  {
    UserDefaults store(file);
    // A removal alone also counts as a change that is saved when the store ends.
    store.removeObject("firstOpen");
  }
  EXPECT_FALSE(UserDefaults(file).object("firstOpen").has_value());
}

TEST(UserDefaults, SynchronizeLeavesNoTemporaryFilesAndRemovesStaleOnes) {
  TempDir folder;
  // A temporary file left over from an earlier interrupted write; the exclusive store must clear
  // it.
  writeFile(folder.path() / ".settings-tmp-abc123", "half a write");
  UserDefaults store(folder.path() / "settings.json", UserDefaults::Folder::exclusive);
  store.set("k", std::int64_t{1});
  ASSERT_TRUE(store.synchronize());
  store.set("k", std::int64_t{2});
  ASSERT_TRUE(store.synchronize());
  // After two saves only the lock file and the settings file remain, so no save leaves its
  // temporary file behind.
  EXPECT_EQ(filesIn(folder.path()),
            (std::vector<fs::path>{folder.path() / pf::FolderLock::kFileName,
                                   folder.path() / "settings.json"}));
}

// One store at a time holds a folder: a second one on it (another instance of the program)
// loads nothing, says which folder is in use and by whom, and leaves the holder's half-written
// temporary file alone; so does a store that only shares the file. Once the holder is gone, the
// next one takes the folder and clears the leftovers.
TEST(UserDefaults, AnExclusiveStoreKeepsItsFolderFromASecondOne) {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  const fs::path halfWritten = folder.path() / ".settings-tmp-inflight";
  auto holder = std::make_unique<UserDefaults>(file, UserDefaults::Folder::exclusive);
  // The first exclusive store takes the lock, so loadError is empty.
  ASSERT_FALSE(holder->loadError());
  holder->set("history", std::vector<Date>{Date{700000000}});
  ASSERT_TRUE(holder->synchronize());
  // A temporary file such as the holder leaves mid-write; the second store must not delete it.
  writeFile(halfWritten, "the holder is writing");

  {
    pf::LogCapture capture;
    UserDefaults second(file, UserDefaults::Folder::exclusive);
    ASSERT_TRUE(second.loadError());
    // The message names the folder and the holder's pid; both stores live in this process, so
    // getpid gives the expected pid.
    EXPECT_EQ(*second.loadError(), "The folder " + folder.path().string() +
                                       " is in use by process " + std::to_string(::getpid()) +
                                       " (another instance on the same settings); this one stops");
    // The refusal is logged exactly once, with the same text as loadError.
    EXPECT_EQ(capture.lines(), std::vector<std::string>{*second.loadError()});
    // The refused store loads nothing, although the file holds a history.
    EXPECT_FALSE(second.object("history").has_value());
  }
  EXPECT_TRUE(fs::exists(halfWritten));
  // A store opened without Folder::exclusive reads the file despite the lock and leaves the
  // holder's temporary file alone.
  EXPECT_TRUE(UserDefaults(file).object("history").has_value());  // a reader of the file only
  EXPECT_TRUE(fs::exists(halfWritten));

  // Destroying the holder frees the lock, so the next exclusive store takes it, loads the history
  // and clears the leftover file.
  holder.reset();
  UserDefaults next(file, UserDefaults::Folder::exclusive);
  EXPECT_FALSE(next.loadError());
  EXPECT_TRUE(next.object("history").has_value());
  EXPECT_FALSE(fs::exists(halfWritten));
}

// Where the folder cannot be locked at all (here it cannot be opened: it is not there yet), the
// store still works and says so in one line.
TEST(UserDefaults, AnExclusiveStoreWithoutALockWorksAndSaysSo) {
  TempDir top;
  const fs::path folder = top.path() / "config";
  pf::LogCapture capture;
  // The config folder does not exist, so it cannot be locked; loadError stays empty and one log
  // line reports it.
  UserDefaults store(folder / "settings.json", UserDefaults::Folder::exclusive);
  EXPECT_FALSE(store.loadError());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("cannot be locked")) << capture.lines()[0];
  store.set("k", true);
  // The save has to create the missing folder, since the reload then finds the value in it.
  EXPECT_TRUE(store.synchronize());
  EXPECT_EQ(UserDefaults(folder / "settings.json").value<bool>("k"), true);
}

TEST(UserDefaults, FailedSynchronizeReportsFailureAndLogsOnce) {
  TempDir folder;
  // A plain file named blocker stands where the folder should be, so nothing can be written inside
  // it.
  writeFile(folder.path() / "blocker", "a file where the folder should be");
  pf::LogCapture capture;
  UserDefaults store(folder.path() / "blocker" / "settings.json");
  store.set("k", true);
  // The failure is returned as false and logged once, while the value stays readable in memory.
  EXPECT_FALSE(store.synchronize());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("Settings could not be saved to")) << capture.lines()[0];
  EXPECT_EQ(store.value<bool>("k"), true);  // still readable in memory
}

// A file that cannot be written for a while (here a folder put in its place) is said once for
// as long as it fails the same way, and again when the failure changes or comes back.
TEST(UserDefaults, ARepeatedSaveFailureIsSaidOnceUntilItChanges) {
  TempDir top;
  const fs::path folder = top.path() / "config";
  const fs::path file = folder / "settings.json";
  fs::create_directories(folder);
  UserDefaults store(file);
  store.set("k", std::int64_t{0});
  // A first good save, made before the capture starts, gives a known starting point, so only the
  // later failures are logged.
  ASSERT_TRUE(store.synchronize());
  // Each round stores a new value so that synchronize has a change to write and tries the disk
  // again.
  auto saveAgain = [&](int times) {
    for (int i = 1; i <= times; ++i) {
      store.set("k", std::int64_t{i});
      EXPECT_FALSE(store.synchronize());
    }
  };
  pf::LogCapture capture;
  fs::remove(file);
  // A folder in the file's place makes the final replace fail; fifty failures of this one kind
  // give a single line.
  fs::create_directories(file / "inside");
  saveAgain(50);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("cannot replace the file"), std::string::npos);
  // Another failure: the folder itself is a file now.
  fs::remove_all(folder);
  // With the folder now a plain file, no temporary file can be created; this different failure
  // gives a second line.
  writeFile(folder, "not a folder");
  saveAgain(3);
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_NE(capture.lines()[1].find("cannot create a temporary file"), std::string::npos);
  // Saved again, then failing as at first: said again.
  fs::remove(folder);
  fs::create_directories(folder);
  store.set("k", std::int64_t{100});
  // A success in between clears the memory of the last failure, so the first kind of failure,
  // coming back, is logged a third time.
  EXPECT_TRUE(store.synchronize());
  fs::remove(file);
  fs::create_directories(file / "inside");
  saveAgain(3);
  EXPECT_EQ(capture.lines().size(), 3u);
}

// Files the store must not trust. Each starts an empty store, is kept aside byte for byte, and
// costs exactly one log line.
TEST(UserDefaults, UnusableFileIsKeptAsideAndTheStoreStartsFromDefaults) {
  std::string randomBytes;
  std::mt19937 random(42);
  // Bytes from a fixed seed, so the case repeats exactly.
  for (int i = 0; i < 512; ++i) randomBytes += char(random() & 0xff);
  // A valid file with one good setting; cutting it in half gives the truncated case.
  const std::string good = R"({"format":"sentrova-settings","version":1,"values":{)"
                           R"("sensitivity":{"type":"float","value":0.25}}})";

  // Each case fails a different check: not JSON, empty, incomplete, not an object, another format
  // name, version 0, a version given as text, and values that are not an object.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"random bytes", randomBytes},
      {"empty file", ""},
      {"truncated JSON", good.substr(0, good.size() / 2)},
      {"JSON array", "[1,2,3]"},
      {"other format", R"({"format":"other","version":1,"values":{}})"},
      {"version zero", R"({"format":"sentrova-settings","version":0,"values":{}})"},
      {"version as text", R"({"format":"sentrova-settings","version":"2","values":{}})"},
      {"values not an object", R"({"format":"sentrova-settings","version":1,"values":[]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const fs::path file = folder.path() / "settings.json";
    writeFile(file, c.bytes);
    pf::LogCapture capture;
    UserDefaults store(file);
    // Not even the setting held in the good file is loaded.
    EXPECT_FALSE(store.object("sensitivity").has_value());
    EXPECT_FALSE(store.object("s").has_value());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("starting from defaults")) << capture.lines()[0];

    const auto files = filesIn(folder.path());
    ASSERT_EQ(files.size(), 1u);
    // The only file left is the copy whose name starts with settings.json.bad- (rfind at 0 tests
    // the prefix), holding the original bytes, so the settings path itself is free.
    EXPECT_EQ(files[0].filename().string().rfind("settings.json.bad-", 0), 0u);
    EXPECT_EQ(readFile(files[0]), c.bytes);

    // After starting from defaults the store saves normally at the old path.
    store.set("sensitivity", 0.5f);
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(UserDefaults(file).value<float>("sensitivity"), 0.5f);
  }
}

TEST(UserDefaults, SecondBadFileDoesNotOverwriteTheFirstKeptAside) {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  pf::LogCapture capture;
  writeFile(file, "first");
  { UserDefaults store(file); }
  writeFile(file, "second");
  { UserDefaults store(file); }
  std::vector<std::string> kept;
  for (const auto& path : filesIn(folder.path())) kept.push_back(readFile(path));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(capture.lines().size(), 2u);
}

// One value of the wrong form costs that key alone: the rest (the alarm history too) stays, the
// original file is copied aside once, and the next run starts clean.
TEST(UserDefaults, AValueOfTheWrongFormDropsThatKeyAlone) {
  // head puts a good history before 's', and each case appends 's' followed by a good sensitivity,
  // so the values on both sides of the bad one are checked.
  const std::string head = R"({"format":"sentrova-settings","version":1,"values":{)"
                           R"("history":{"type":"dates","value":[1.5,2.5]},"s":)";
  // Two hundred thousand nested arrays. The 65-level case takes 128 characters from the middle, 64
  // of each bracket, which inside the entry object makes 65 levels.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // Every case spoils only 's', whether by a wrong type, a bad tag, bad base64, an integer above
  // the int64 maximum, nesting or a number beyond a double; said is the text the log must contain
  // and falls back to the message for an unreadable value.
  const struct {
    const char* name;
    std::string entry;
    const char* said = "the value of 's' is not readable";
  } cases[] = {
      {"float holding text", R"({"type":"float","value":"x"})"},
      {"flag stored as yes", R"({"type":"bool","value":"yes"})"},
      {"flag holding a number", R"({"type":"bool","value":1})"},
      {"unknown type tag", R"({"type":"url","value":"x"})"},
      {"stray untagged value", "0.5"},
      {"bad base64", R"({"type":"data","value":"ab="})"},
      {"date list that is an object", R"({"type":"dates","value":{"a":1.0}})"},
      {"integer out of range", R"({"type":"int","value":18446744073709551615})"},
      // Far deeper than a recursive copy could take on the stack.
      {"text nested 200,000 levels", R"({"type":"string","value":)" + deep + "}",
       "the value of 's' is nested too deeply"},
      {"unknown member nested 65 levels",
       R"({"type":"bool","value":true,"x":)" + deep.substr(200000 - 64, 128) + "}",
       "the value of 's' is nested too deeply"},
      // Beyond the range of a double, wherever it stands in the entry.
      {"float out of range", R"({"type":"float","value":1e400})",
       "the value of 's' holds a number out of range"},
      {"double below the range", R"({"type":"double","value":-1e400})",
       "the value of 's' holds a number out of range"},
      {"date out of range", R"({"type":"date","value":2e308})",
       "the value of 's' holds a number out of range"},
      {"integer of 400 digits", R"({"type":"int","value":1)" + std::string(399, '0') + "}",
       "the value of 's' holds a number out of range"},
      {"unknown member holding one", R"({"type":"bool","value":true,"x":{"y":[1e400]}})",
       "the value of 's' holds a number out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const fs::path file = folder.path() / "settings.json";
    const std::string original =
        head + c.entry + R"(,"sensitivity":{"type":"float","value":0.25}}})";
    writeFile(file, original);
    pf::LogCapture capture;
    {
      UserDefaults store(file);
      EXPECT_FALSE(store.object("s").has_value());
      EXPECT_EQ(store.value<float>("sensitivity"), 0.25f);
      EXPECT_EQ(store.value<std::vector<Date>>("history"), (std::vector<Date>{{1.5}, {2.5}}));
      // One line names the dropped key; the other reports the copy of the original.
      ASSERT_EQ(capture.lines().size(), 2u);
      EXPECT_TRUE(capture.contains(c.said)) << capture.lines()[0];
    }
    const auto files = filesIn(folder.path());
    // The rewritten settings.json comes first and the copy after it, holding the original byte for
    // byte.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].filename().string().rfind("settings.json.bad-", 0), 0u);
    EXPECT_EQ(readFile(files[1]), original);
    // Written back without the bad key: the next run has nothing to complain of.
    capture.clear();
    // The reopened store finds the cleaned file, so it logs nothing and makes no second copy.
    UserDefaults again(file);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
    EXPECT_EQ(again.value<float>("sensitivity"), 0.25f);
    EXPECT_EQ(filesIn(folder.path()).size(), 2u);
  }
}

TEST(UserDefaults, WhatANewerVersionAddedIsWrittenBackUnchanged) {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  // A file from a newer version: version 2, an unknown top-level member, an unknown member inside
  // an entry, and an entry with an unknown type tag.
  const std::string newer = R"({"format":"sentrova-settings","version":2,"profile":{"id":7},)"
                            R"("values":{"flag":{"type":"bool","value":true,"since":"v2"},)"
                            R"("link":{"type":"url","value":"https://example.test/"},)"
                            R"("old":{"type":"int","value":1}}})";
  writeFile(file, newer);
  pf::LogCapture capture;
  {
    UserDefaults store(file);
    // A higher version is read without complaint and without setting the file aside.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
    EXPECT_EQ(store.value<bool>("flag"), true);
    // An entry of an unknown type cannot be read here, yet it is kept so that it can be written
    // back.
    EXPECT_FALSE(store.object("link").has_value());
    store.set("old", std::int64_t{2});
    store.set("added", std::string("x"));
    ASSERT_TRUE(store.synchronize());
  }
  // Comparing parsed JSON ignores key order and spacing: every unknown part comes back unchanged,
  // with the changed and the added values in place.
  EXPECT_EQ(nlohmann::json::parse(readFile(file)),
            nlohmann::json::parse(
                R"({"format":"sentrova-settings","version":2,"profile":{"id":7},)"
                R"("values":{"flag":{"type":"bool","value":true,"since":"v2"},)"
                R"("link":{"type":"url","value":"https://example.test/"},)"
                R"("old":{"type":"int","value":2},"added":{"type":"string","value":"x"}}})"));
  EXPECT_EQ(filesIn(folder.path()).size(), 1u);  // nothing set aside
}

// A history with dates it could not show or delete keeps every other date.
TEST(UserDefaults, ADateListDropsOnlyItsBadDates) {
  const struct {
    const char* name;
    const char* list;
    std::vector<Date> kept;
    int dropped;
  } cases[] = {
      {"text among dates", R"([700000000,"x",3])", {{700000000}, {3}}, 1},
      {"text at the end", R"([1.0,"soon"])", {{1.0}}, 1},
      {"not a number", R"([1.5,"nan",2.5])", {{1.5}, {2.5}}, 1},
      {"infinities", R"(["inf",1,"-inf"])", {{1}}, 2},
      {"beyond the calendar", "[1e15,1,-2e15,-2e14]", {{1}, {-2e14}}, 2},
      {"other JSON", "[null,{},[],true,1]", {{1}}, 4},
      {"nothing left", R"(["x"])", {}, 1},
      {"out of range", "[1,1e400,2,-1e400,2e308]", {{1}, {2}}, 3},
      {"out of range inside another element", "[[1e400],1]", {{1}}, 1},
      {"out of range beside text", R"(["1e400",1e400,1])", {{1}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const fs::path file = folder.path() / "settings.json";
    // history takes the case's list, and 'when' is a single date holding the text "nan".
    const std::string original =
        std::string(R"({"format":"sentrova-settings","version":1,"values":{)"
                    R"("history":{"type":"dates","value":)") +
        c.list + R"(},"when":{"type":"date","value":"nan"}}})";
    writeFile(file, original);
    pf::LogCapture capture;
    {
      UserDefaults store(file);
      // Only usable dates stay, in their order. Text, other JSON kinds, numbers beyond a double
      // and dates such as 1e15 and -2e15 are dropped, while -2e14 is kept; an array holding an
      // out-of-range number counts as one dropped element.
      EXPECT_EQ(store.value<std::vector<Date>>("history"), c.kept);
      // A single date keeps what it holds.
      ASSERT_TRUE(store.value<Date>("when"));
      // The single date keeps NaN from its "nan" text, although "nan" in the list is dropped.
      EXPECT_TRUE(std::isnan(store.value<Date>("when")->timeIntervalSinceReferenceDate));
      ASSERT_EQ(capture.lines().size(), 2u);
      // The first line counts the dropped dates; the second reports the copy of the original.
      EXPECT_EQ(capture.lines()[0], "Settings: " + std::to_string(c.dropped) +
                                        " of the dates in 'history' are not readable; they "
                                        "were dropped and the others kept");
    }
    const auto files = filesIn(folder.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(readFile(files[1]), original);
    capture.clear();
    // The list was written back with only good dates, so reopening logs nothing and keeps the same
    // list.
    UserDefaults again(file);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
    EXPECT_EQ(again.value<std::vector<Date>>("history"), c.kept);
  }
}

// A member the store does not know, nested too deeply to keep, goes alone; what the store knows
// and the other members it keeps stay.
TEST(UserDefaults, AnUnknownMemberNestedTooDeeplyIsDroppedAlone) {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  // A member 200,000 levels deep lies outside values; only it is dropped, and profile and the
  // history stay.
  const std::string original =
      R"({"format":"sentrova-settings","version":1,"profile":{"id":7},"junk":)" +
      std::string(200000, '[') + std::string(200000, ']') +
      R"(,"values":{"history":{"type":"dates","value":[1.5]}}})";
  writeFile(file, original);
  pf::LogCapture capture;
  {
    UserDefaults store(file);
    EXPECT_EQ(store.value<std::vector<Date>>("history"), (std::vector<Date>{{1.5}}));
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0],
              "Settings: the member 'junk' is nested too deeply; it was dropped");
    EXPECT_TRUE(capture.contains("the original is kept as")) << capture.lines()[1];
  }
  const auto files = filesIn(folder.path());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(readFile(files[1]), original);
  // The rewritten file has the deep member gone and everything else as it was.
  EXPECT_EQ(nlohmann::json::parse(readFile(file)),
            nlohmann::json::parse(R"({"format":"sentrova-settings","version":1,"profile":{"id":7},)"
                                  R"("values":{"history":{"type":"dates","value":[1.5]}}})"));
}

// Numbers beyond the range of a double in a setting, a date of the history and a member the
// store does not know cost those alone, and the original is copied aside once for all three.
TEST(UserDefaults, NumbersOutOfRangeInSeveralPlacesCostOnlyThemselves) {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  const std::string original =
      R"({"format":"sentrova-settings","version":1,"profile":{"id":7},"junk":{"n":[1e400]},)"
      R"("values":{"history":{"type":"dates","value":[1.5,1e400,2.5]},)"
      R"("s":{"type":"float","value":-1e400},"sensitivity":{"type":"float","value":0.25}}})";
  writeFile(file, original);
  pf::LogCapture capture;
  {
    UserDefaults store(file);
    EXPECT_EQ(store.value<std::vector<Date>>("history"), (std::vector<Date>{{1.5}, {2.5}}));
    EXPECT_EQ(store.value<float>("sensitivity"), 0.25f);
    EXPECT_FALSE(store.object("s"));
    const auto lines = capture.lines();
    // The test fixes the order: the setting, the unknown member, the count of dropped dates, and
    // last one summary line counting three unreadable values.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "Settings: the value of 's' holds a number out of range; that setting was dropped");
    EXPECT_EQ(lines[1], "Settings: the member 'junk' holds a number out of range; it was dropped");
    EXPECT_EQ(lines[2],
              "Settings: 1 of the dates in 'history' are not readable; they were dropped and the "
              "others kept");
    // Only the start is compared, because the line ends with the name of the copy.
    EXPECT_EQ(lines[3].rfind("Settings file " + file.string() +
                                 " had 3 unreadable value(s); "
                                 "the original is kept as ",
                             0),
              0u)
        << lines[3];
  }
  const auto files = filesIn(folder.path());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(readFile(files[1]), original);
  EXPECT_EQ(nlohmann::json::parse(readFile(file)),
            nlohmann::json::parse(R"({"format":"sentrova-settings","version":1,"profile":{"id":7},)"
                                  R"("values":{"history":{"type":"dates","value":[1.5,2.5]},)"
                                  R"("sensitivity":{"type":"float","value":0.25}}})"));
  capture.clear();
  // Reopening finds nothing to drop, so it logs nothing and makes no further copy.
  UserDefaults again(file);
  EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
  EXPECT_EQ(filesIn(folder.path()).size(), 2u) << "copied aside once";
}

// What is not a regular file of sensible size, or cannot be read now, is left alone: the store
// keeps nothing and writes nothing, and says why in one line.
TEST(UserDefaults, AFileThatCannotBeReadNowIsLeftUntouched) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  } cases[] = {
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "a FIFO"},
      {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "a character device"},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "a folder"},
      {"17 MB file",
       [](const fs::path& f) {
         // A one-byte file grown with zeros to 17u << 20 bytes, that is 17 × 1,048,576, just over
         // the 16 MB the message names.
         writeFile(f, "{");
         fs::resize_file(f, 17u << 20);
       },
       "larger than 16 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const fs::path file = folder.path() / "settings.json";
    c.make(file);
    const auto before = filesIn(folder.path());
    // symlink_status looks at the link itself, so in the /dev/zero case the path must still be a
    // link afterwards, not a regular file.
    const auto typeBefore = fs::symlink_status(file).type();
    pf::LogCapture capture;
    {
      UserDefaults store(file);
      // loadError must name the reason and be the only log line.
      ASSERT_TRUE(store.loadError());
      EXPECT_NE(store.loadError()->find(c.reason), std::string::npos) << *store.loadError();
      EXPECT_EQ(capture.lines(), std::vector<std::string>{*store.loadError()});
      store.set("k", true);
      // The store does not save over a path it could not read, so the folder and the path's type
      // stay as they were.
      EXPECT_FALSE(store.synchronize());
    }
    EXPECT_EQ(filesIn(folder.path()), before);
    EXPECT_EQ(fs::symlink_status(file).type(), typeBefore);
  }
}

TEST(UserDefaults, ALinkedSettingsFileIsReadAndStaysALink) {
  TempDir folder;
  fs::create_directory(folder.path() / "dotfiles");
  const fs::path real = folder.path() / "dotfiles" / "settings.json";
  const fs::path file = folder.path() / "settings.json";
  writeFile(real, R"({"format":"sentrova-settings","version":1,"values":{}})");
  // settings.json is a symlink to a file in another folder.
  fs::create_symlink(real, file);
  {
    UserDefaults store(file);
    EXPECT_FALSE(store.loadError());
    store.set("k", true);
    ASSERT_TRUE(store.synchronize());
  }
  // Saving writes through the link into the real file and leaves the link as a link.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(UserDefaults(real).value<bool>("k"), true);
}

// With no file handle left, a good file is not taken for a bad one (run in a child, whose
// handle limit can be lowered without harm).
TEST(UserDefaults, NoFileHandleLeftIsNotCorruption) {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  const std::string good =
      R"({"format":"sentrova-settings","version":1,"values":{"k":{"type":"bool","value":true}}})";
  writeFile(file, good);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // The child lowers its limit to 64 handles, then takes every remaining one by opening
    // /dev/null until open fails.
    limit.rlim_cur = 64;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    while (::open("/dev/null", O_RDONLY) >= 0) {
    }
    pf::LogCapture capture;
    UserDefaults store(file);
    // The child passes only if the store stopped with a loadError about open files instead of
    // treating the good file as bad.
    const bool stopped =
        store.loadError() && store.loadError()->find("open files") != std::string::npos;
    ::_exit(stopped ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Exit status 0 means the child saw the open-files error.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Back in the parent, no copy was set aside and the file holds exactly what was written.
  EXPECT_EQ(filesIn(folder.path()), std::vector<fs::path>{file});
  EXPECT_EQ(readFile(file), good);
}

TEST(UserDefaults, StoringTheValueAlreadyThereWritesNothing) {
  TempDir folder;
  const fs::path file = folder.path() / "settings.json";
  UserDefaults store(file);
  store.set("swipeTipShowed", true);
  store.set("sensitivity", 0.0f);
  ASSERT_TRUE(store.synchronize());
  fs::remove(file);  // a write would bring it back

  // Setting the same values again is no change, so synchronize succeeds without writing.
  store.set("swipeTipShowed", true);
  store.set("sensitivity", 0.0f);
  ASSERT_TRUE(store.synchronize());
  EXPECT_FALSE(fs::exists(file)) << "equal values are no change";

  // Another type, or another bit pattern of an equal number, is a change.
  for (PropertyValue changed : {PropertyValue(-0.0f), PropertyValue(std::int64_t{1})}) {
    // -0.0f equals 0.0f as a number but not in its bits, and int64 1 is another alternative; each
    // counts as a change and brings the file back.
    store.set("sensitivity", changed);
    ASSERT_TRUE(store.synchronize());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(sameValue(*UserDefaults(file).object("sensitivity"), changed));
    fs::remove(file);
  }
}
