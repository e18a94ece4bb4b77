// The window path end to end: the program opens its SDL window on a virtual X server (Xvfb), the
// test takes screenshots of the X screen and checks that the window is there and drawn all over
// (not left black), that the mouse wheel scrolls the alarm sounds to the last one, and ends the
// program as a session would, with each of the stop signals, expecting a clean exit, the
// sanitizer's leak check included.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/platform/host/XScreenGrab.h"
#include "platform/gfx/Bitmap.h"
#include "support/ChildProcess.h"
#include "support/HeadlessProgram.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace {

// The classic profile at scale 1: a window of 375 x 667 pixels drawn over the black screen.
bool shown(const XScreenGrab& g) { return g.litWidth == 375 && g.litHeight == 667; }

// Waits until the program's window is on the screen; the last screenshot.
XScreenGrab waitForWindow(const std::string& display, ChildProcess& program,
                          const std::filesystem::path& programLog) {
  XScreenGrab shot;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    shot = grabXScreen(display);
    if (shown(shot)) break;
    int status = program.waitFor(0.2);
    EXPECT_EQ(status, -1) << "the program ended (" << status << ") before showing its window:\n"
                          << readTextFile(programLog);
    if (status != -1) break;
  }
  return shot;
}

// A virtual X screen of 640 x 720 on a free display, for the life of the object.
class VirtualScreen {
 public:
  explicit VirtualScreen(const std::filesystem::path& folder) : log_(folder / "xvfb.log") {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // Xvfb picks a free display and writes its number to the pipe. Without -noreset it resets
    // when its last client leaves, and a program starting meanwhile finds no display.
    ChildProcess::Options options;
    options.standardError = log_;
    options.keepFd = fds[1];
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen",
                                 "0", "640x720x24", "-nolisten", "tcp", "-noreset"},
        options);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (server_->started() && !number.empty()) display_ = ":" + number;
  }

  // Empty when the server did not start, or took no clients (on a loaded machine it can name its
  // display before it does).
  std::string failure() const {
    if (::access("/usr/bin/Xvfb", X_OK) != 0) return "Xvfb is missing (Debian package xvfb)";
    if (display_.empty()) return "Xvfb did not start: " + readTextFile(log_);
    if (!waitForXDisplay(display_, 30)) return "Xvfb takes no clients on " + display_;
    return "";
  }
  const std::string& display() const { return display_; }

  // How the program is run on this screen: its log in `folder`, the simulated device.
  ChildProcess::Options programOptions(const std::filesystem::path& folder,
                                       std::vector<std::string> environment = {}) const {
    ChildProcess::Options options;
    options.standardError = folder / "program.log";
    options.environment = {
        "DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1",
        "LSAN_OPTIONS=suppressions=" + std::string(SENTROVA_SOURCE_DIR) + "/scripts/lsan.supp"};
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    return options;
  }
  static std::vector<std::string> classicAtScaleOne(const std::filesystem::path& dataDir) {
    return {SENTROVA_EXECUTABLE, "--profile", "classic",    "--scale",       "1",
            "--device",          "sim",       "--data-dir", dataDir.string()};
  }

 private:
  std::filesystem::path log_;
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace

TEST(WindowHostXvfbTest, WindowShowsTheInterfaceOnAVirtualScreen) {
  TempDir dir("sentrova-xvfb");
  VirtualScreen screen(dir.path());
  ASSERT_EQ(screen.failure(), "");
  const std::string& display = screen.display();

  // A configuration server that only trickles keeps the splash screen up for more than 30 s
  // (three attempts of 10 s), so the screenshot finds it however slowly the program starts.
  LoopbackServer configuration;
  configuration.trickle("/config", 10);
  configuration.start();

  const ChildProcess::Options options = screen.programOptions(
      dir.path(), {"SENTROVA_REMOTE_CONFIG_URL=" + configuration.url("/config")});
  const std::vector<std::string> args = VirtualScreen::classicAtScaleOne(dir.path() / "data");
  for (int stop : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(stop);
    ChildProcess program(args, options);
    ASSERT_TRUE(program.started());
    const XScreenGrab shot = waitForWindow(display, program, options.standardError);
    if (stop == SIGTERM) {
      shot.bitmap.writePng("xvfb-window.png");  // in the build folder, for a look
      EXPECT_TRUE(shown(shot)) << "no drawn window of the profile's size (lit box " << shot.litWidth
                               << " x " << shot.litHeight << "); see xvfb-window.png";
      EXPECT_NEAR(shot.litShare, 375.0 * 667 / (640 * 720), 0.01)
          << "the window is partly black; see xvfb-window.png";
      // The splash screen: blue from top to bottom, white only in its picture, caption and bar.
      int blue = 0;
      for (int y = 0; y < shot.bitmap.height(); ++y)
        for (int x = 0; x < shot.bitmap.width(); ++x) {
          const auto p = shot.bitmap.pixel(x, y);
          blue += p.b > 200 && p.r < 100;
        }
      EXPECT_GT(blue, 375 * 667 / 2) << "not the splash screen; see xvfb-window.png";
    }
    // Each stop signal ends the run as closing the window does.
    program.signal(stop);
    EXPECT_EQ(program.waitFor(30), 0) << readTextFile(options.standardError);
  }
}

// The alarm screen's sounds, four of them below the fold: the mouse wheel over the list brings
// the last one up and stops there, as the same list dragged to its end shows headless.
TEST(WindowHostXvfbTest, TheWheelScrollsTheSoundListToItsLastRow) {
  TempDir dir("sentrova-xvfb-wheel");
  VirtualScreen screen(dir.path());
  ASSERT_EQ(screen.failure(), "");

  // The same later launch (onboarding and tips behind the user) headless and in the window.
  auto laterLaunch = [&](const std::string& name) {
    HeadlessProgram program(SENTROVA_EXECUTABLE);
    program.folder = dir.path() / name;
    program.profile = "classic";
    program.scale = 1;
    program.seed({{"onboardingWasShowen", true},
                  {"howToTipShowed", true},
                  {"settingsTopTipShowed", true},
                  {"soundsTipShowed", true},
                  {"swipeTipShowed", true}});
    return program;
  };
  const HeadlessProgram headless = laterLaunch("headless");
  std::string drags;
  for (int i = 0; i < 4; ++i) drags += "drag 187 550 187 150 0.3\nwait 1\n";
  const auto run = headless.run("wait 2\nscreenshot top\n" + drags + "screenshot bottom\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto top = headless.screenshot("top");
  const auto bottom = headless.screenshot("bottom");
  ASSERT_TRUE(top && bottom);
  ASSERT_GT(top->compare(*bottom, 8).differingPixels, 375 * 100) << "the list did not move";

  const HeadlessProgram windowed = laterLaunch("window");
  const auto options = screen.programOptions(windowed.folder);
  ChildProcess program(VirtualScreen::classicAtScaleOne(windowed.dataDir()), options);
  ASSERT_TRUE(program.started());
  XScreenGrab shot = waitForWindow(screen.display(), program, options.standardError);
  ASSERT_TRUE(shown(shot));
  // Waits until the window shows `expected` (a few pixels may differ); whether it did.
  auto waitToShow = [&](const platform::gfx::Bitmap& expected, const char* name) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int differing = 0;
    while (std::chrono::steady_clock::now() < end && program.waitFor(0.2) == -1) {
      shot = grabXScreen(screen.display());
      differing = litPart(shot).compare(expected, 8).differingPixels;
      if (differing < 375 * 667 / 200) return true;
    }
    litPart(shot).writePng(std::string("xvfb-wheel-") + name + ".png");  // in the build folder
    ADD_FAILURE() << "the window does not show the list at its " << name << " (" << differing
                  << " pixels differ; see xvfb-wheel-" << name << ".png)\n"
                  << readTextFile(options.standardError);
    return false;
  };
  ASSERT_TRUE(waitToShow(*top, "top"));
  // Three steps of the wheel towards the user at a time, over the middle of the list.
  for (int turn = 0; turn < 10; ++turn)
    ASSERT_TRUE(turnXWheel(screen.display(), shot.litX + 187, shot.litY + 450, 5, 3))
        << "no test extension on the X server";
  EXPECT_TRUE(waitToShow(*bottom, "bottom"));
  program.signal(SIGTERM);
  EXPECT_EQ(program.waitFor(30), 0) << readTextFile(options.standardError);
}

// Without a display to draw on the program says why in one line and stops: none is named, or the
// one named (here a display number no server has) could not be opened.
TEST(WindowHostXvfbTest, WithoutADisplayTheProgramSaysWhyAndStops) {
  int number = 987;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  const std::string unopened = ":" + std::to_string(number);
  const struct {
    std::string display;
    std::string said;
  } cases[] = {
      {"", "Cannot open a window: no display found"},
      {unopened,
       "Cannot open a window: the display '" + unopened + "' (DISPLAY) could not be opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("DISPLAY=" + c.display);
    TempDir dir("sentrova-nodisplay");
    ChildProcess::Options options;
    options.standardError = dir.path() / "program.log";
    options.environment = {"DISPLAY=" + c.display,
                           "WAYLAND_DISPLAY=",
                           "SDL_VIDEODRIVER=",
                           "SDL_AUDIODRIVER=dummy",
                           "XDG_RUNTIME_DIR=" + dir.path().string(),
                           "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    ChildProcess program(
        {SENTROVA_EXECUTABLE, "--device", "sim", "--data-dir", (dir.path() / "data").string()},
        options);
    ASSERT_TRUE(program.started());
    program.waitFor(30);
    const std::string log = readTextFile(options.standardError);
    EXPECT_EQ(program.waitFor(0), 1) << log;
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
  }
}
