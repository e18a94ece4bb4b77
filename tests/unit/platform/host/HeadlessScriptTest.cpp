/*
 * Tests parseScript, which turns the text of a headless run into ScriptCommands or an error of the
 * form "file:line: message", and parseHostOptions, which reads command-line flags into
 * HostOptions. ScriptContext supplies the script name used in errors, the directory mic files are
 * looked up in and the screen size in points that taps and drags are checked against. A script
 * fails as a whole at its first bad line, with the line number counted in the source text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/host/HeadlessScript.h"
#include "platform/host/HostOptions.h"
#include "support/TempDir.h"

using platform::device::BatteryState;
using platform::host::HostOptions;
using platform::host::parseHostOptions;
using platform::host::parseScript;
using platform::host::PermissionAnswer;
using platform::host::PermissionKind;
using platform::host::ScriptCommand;
using platform::host::ScriptContext;
using Kind = ScriptCommand::Kind;

TEST(HeadlessScriptTest, ReadsEveryCommand) {
  auto dir =
      std::filesystem::temp_directory_path() / ("sentrova-script-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // A mic file must exist when the script is parsed; its content is not checked here.
  std::ofstream(dir / "clap.wav") << "RIFF";
  ScriptContext context{"run.txt", dir, {390, 844}};
  auto parsed = parseScript(
      "# a comment\n"
      "wait 1.5\n"
      "\n"
      "tap 195 422\r\n"
      "drag 10 400 380 400 0.4\n"
      "screenshot main-1\n"
      "views\n"
      "battery unplugged\n"
      "accel 0.01 -0.5 1e-1\n"
      "camera-brightness 0.8\n"
      "mic clap.wav\n"
      "permission microphone denied\n"
      "type  12 ab\n"
      "backspace\n"
      "draw\n"
      "quit",
      context);
  // The directory goes before the results are checked; the mic file is compared only as a path.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(parsed) << parsed.error();
  const auto& c = *parsed;
  // Sixteen lines give 14 commands, since the comment and the blank line make none.
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0].kind, Kind::wait);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[0].numbers, std::vector<double>{1.5});
  EXPECT_EQ(c[1].line, 4);
  EXPECT_EQ(c[1].numbers, (std::vector<double>{195, 422}));
  EXPECT_EQ(c[2].numbers, (std::vector<double>{10, 400, 380, 400, 0.4}));
  // A screenshot name gets ".png" added.
  EXPECT_EQ(c[3].name, "main-1.png");
  EXPECT_EQ(c[4].kind, Kind::views);
  EXPECT_EQ(c[5].battery, BatteryState::unplugged);
  // Exponent notation is accepted: 1e-1 reads as 0.1.
  EXPECT_EQ(c[6].numbers, (std::vector<double>{0.01, -0.5, 0.1}));
  EXPECT_EQ(c[7].kind, Kind::cameraBrightness);
  EXPECT_EQ(c[8].file, dir / "clap.wav");
  EXPECT_EQ(c[9].permission, PermissionKind::microphone);
  EXPECT_EQ(c[9].answer, PermissionAnswer::denied);
  EXPECT_EQ(c[10].kind, Kind::type);
  EXPECT_EQ(c[10].text, "12 ab") << "the rest of the line, blanks inside kept";
  EXPECT_EQ(c[11].kind, Kind::backspace);
  EXPECT_EQ(c[12].kind, Kind::draw);
  EXPECT_EQ(c[13].kind, Kind::quit);
}

TEST(HeadlessScriptTest, BadLinesNameTheLineAndTheFault) {
  ScriptContext context{"s.txt", "/nonexistent", {390, 844}};
  struct Case {
    const char* line;
    const char* message;
  };
  for (auto [line, message] : {
           Case{"tapp 1 2", "unknown command 'tapp'"},
           Case{"tap 1", "'tap' takes 2 arguments, got 1"},
           Case{"quit now", "'quit' takes 0 arguments, got 1"},
           Case{"tap 1 x", "'x' is not a number"},
           Case{"tap 1 2px", "'2px' is not a number"},
           Case{"wait nan", "'nan' is not a number"},
           Case{"wait -1", "a duration cannot be negative"},
           Case{"wait 1e308", "a duration cannot be longer than a day"},
           Case{"wait 86400.5", "a duration cannot be longer than a day"},
           Case{"drag 0 0 10 10 1e300", "a duration cannot be longer than a day"},
           Case{"\x1b[2Jwipe", "unknown command '\\x1B[2Jwipe'"},
           Case{"tap 391 10", "point 391 10 is off the 390 x 844 screen"},
           Case{"drag 0 0 10 900 1", "point 10 900 is off"},
           Case{"battery low", "battery state 'low' is not unplugged|charging|full|unknown"},
           Case{"permission location granted", "permission 'location' is not camera|microphone"},
           Case{"permission camera yes", "answer 'yes' is not granted|denied|undetermined"},
           Case{"mic sound.mp3", "is not a .wav file"},
           Case{"mic absent.wav", "does not exist"},
           Case{"screenshot ../x", "may hold only letters"},
           Case{"type", "'type' takes a text to type"},
           Case{"type   ", "'type' takes a text to type"},
           Case{"backspace 2", "'backspace' takes 0 arguments, got 1"},
       }) {
    // Each bad line sits second between good ones, so the error must begin "s.txt:2: " and point
    // at that line.
    auto parsed = parseScript(std::string("wait 0\n") + line + "\nquit\n", context);
    ASSERT_FALSE(parsed) << line;
    const std::string& e = parsed.error();
    EXPECT_EQ(e.rfind("s.txt:2: ", 0), 0u) << line << " -> " << e;
    EXPECT_NE(e.find(message), std::string::npos) << line << " -> " << e;
  }
  // A day is still a wait; a huge bad word is quoted short.
  EXPECT_TRUE(parseScript("wait 86400\ndrag 0 0 10 10 86400\n", context));
  auto huge = parseScript(std::string(1 << 20, 'x') + "\n", context);
  ASSERT_FALSE(huge);
  // However long the unknown word, the message quotes only its first 80 characters followed by
  // "...".
  EXPECT_EQ(huge.error(), "s.txt:1: unknown command '" + std::string(80, 'x') + "...'");
}

// A `mic` file that is there but is no file to read is named as what it is.
TEST(HeadlessScriptTest, AMicFileIsNamedAsWhatItIs) {
  TempDir dir;
  // A FIFO and a folder both exist under .wav names, so the check must look at the file's kind and
  // not just at whether the path exists.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.wav").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "folder.wav");
  ScriptContext context{"s.txt", dir.path(), {390, 844}};
  for (auto [name, message] :
       {std::pair{"absent.wav", "does not exist"},
        std::pair{"fifo.wav", "cannot be used: it is a FIFO, not a regular file"},
        std::pair{"folder.wav", "cannot be used: it is a folder, not a regular file"}}) {
    auto parsed = parseScript(std::string("mic ") + name + "\n", context);
    ASSERT_FALSE(parsed) << name;
    // The message gives the path joined with the context's directory and names the kind of file
    // found.
    EXPECT_EQ(parsed.error(),
              "s.txt:1: mic file '" + (dir.path() / name).string() + "' " + message);
  }
}

TEST(HostOptionsTest, ReadsTheCommandLine) {
  auto ok = parseHostOptions({"--headless", "--script", "a.txt", "--profile", "tablet", "--scale",
                              "1.5", "--screenshots", "out", "--data-dir", "d"});
  ASSERT_TRUE(ok) << ok.error();
  const HostOptions& o = *ok;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.profile.name, "tablet");
  EXPECT_EQ(o.profile.idiom, platform::ui::InterfaceIdiom::pad);
  EXPECT_EQ(o.scale, 1.5);
  EXPECT_EQ(o.device, platform::host::DeviceKind::simulated);
  // With no arguments the device is the system one; the headless run above gets a simulated
  // device.
  EXPECT_EQ(parseHostOptions({})->device, platform::host::DeviceKind::system);

  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each bad command line is refused with a message that names the flag or value at fault.
  for (const auto& [args, message] : std::vector<Case>{
           {{"--headless"}, "--headless needs --script FILE"},
           {{"--script", "a"}, "--script goes with --headless"},
           {{"--profile", "watch"}, "unknown profile 'watch'"},
           {{"--scale", "0"}, "--scale takes a number above 0"},
           {{"--scale"}, "--scale needs a value"},
           {{"--device", "usb"}, "unknown device 'usb'"},
           {{"--fast"}, "unknown option '--fast'"},
       }) {
    auto r = parseHostOptions(args);
    ASSERT_FALSE(r) << message;
    EXPECT_NE(r.error().find(message), std::string::npos) << r.error();
  }
}
