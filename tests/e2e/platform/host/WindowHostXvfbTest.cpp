// The window path end to end: the program opens its SDL window on a virtual X server (Xvfb), the
// test takes a screenshot of the X screen and checks that the window is there and drawn all over
// (not left black), then ends the program as a session would, with each of the stop signals, and
// expects a clean exit, the sanitizer's leak check included.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/platform/host/XScreenGrab.h"
#include "platform/gfx/Bitmap.h"
#include "support/ChildProcess.h"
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

}  // namespace

TEST(WindowHostXvfbTest, WindowShowsTheInterfaceOnAVirtualScreen) {
  ASSERT_EQ(::access("/usr/bin/Xvfb", X_OK), 0) << "Xvfb is missing (Debian package xvfb)";
  TempDir dir("sentrova-xvfb");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Xvfb picks a free display and writes its number to the pipe. Without -noreset it resets when
  // its last client leaves, and a program starting meanwhile finds no display.
  ChildProcess::Options serverOptions;
  serverOptions.standardError = dir.path() / "xvfb.log";
  serverOptions.keepFd = fds[1];
  ChildProcess xvfb({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                     "640x720x24", "-nolisten", "tcp", "-noreset"},
                    serverOptions);
  ::close(fds[1]);
  std::string number;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  ASSERT_TRUE(xvfb.started() && !number.empty())
      << "Xvfb did not start: " << readTextFile(dir.path() / "xvfb.log");
  std::string display = ":" + number;
  // On a loaded machine the server can name its display before it takes clients.
  ASSERT_TRUE(waitForXDisplay(display, 30)) << "Xvfb takes no clients on " << display;

  // A configuration server that only trickles keeps the splash screen up for more than 30 s
  // (three attempts of 10 s), so the screenshot finds it however slowly the program starts.
  LoopbackServer configuration;
  configuration.trickle("/config", 10);
  configuration.start();

  ChildProcess::Options options;
  options.standardError = dir.path() / "program.log";
  options.environment = {
      "DISPLAY=" + display,
      "SDL_VIDEODRIVER=x11",
      "SDL_AUDIODRIVER=dummy",
      "SENTROVA_REMOTE_CONFIG_URL=" + configuration.url("/config"),
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1",
      "LSAN_OPTIONS=suppressions=" + std::string(SENTROVA_SOURCE_DIR) + "/scripts/lsan.supp"};
  const std::vector<std::string> args{SENTROVA_EXECUTABLE,
                                      "--profile",
                                      "classic",
                                      "--scale",
                                      "1",
                                      "--device",
                                      "sim",
                                      "--data-dir",
                                      (dir.path() / "data").string()};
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

TEST(WindowHostXvfbTest, WithoutADisplayTheProgramSaysSoAndStops) {
  TempDir dir("sentrova-nodisplay");
  ChildProcess::Options options;
  options.standardError = dir.path() / "program.log";
  options.environment = {"DISPLAY=",
                         "WAYLAND_DISPLAY=",
                         "SDL_VIDEODRIVER=",
                         "SDL_AUDIODRIVER=dummy",
                         "XDG_RUNTIME_DIR=" + dir.path().string(),
                         "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
  ChildProcess program(
      {SENTROVA_EXECUTABLE, "--device", "sim", "--data-dir", (dir.path() / "data").string()},
      options);
  ASSERT_TRUE(program.started());
  const std::string log = [&] {
    program.waitFor(30);
    return readTextFile(options.standardError);
  }();
  EXPECT_EQ(program.waitFor(0), 1) << log;
  EXPECT_NE(log.find("Cannot open a window: no display found"), std::string::npos) << log;
}
