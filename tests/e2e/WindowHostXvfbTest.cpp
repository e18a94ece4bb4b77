// The window path end to end: the program opens its SDL window on a virtual X server (Xvfb), the
// test takes a screenshot of the X screen and checks that the window is there and drawn all over
// (not left black), then ends the program as a session would and expects a clean exit.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "e2e/XScreenGrab.h"
#include "platform/gfx/Bitmap.h"

extern char** environ;

namespace {

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            int keepFd = -1) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The extra entries replace inherited ones of the same name.
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const auto& x : extraEnv) replaced = replaced || x.rfind(name, 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (keepFd < 0) posix_spawn_file_actions_adddup2(&actions, devnull, STDOUT_FILENO);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(devnull);
  return rc == 0 ? pid : -1;
}

// Waits up to `seconds` for the child to end; its exit status, or -1 when it did not end.
int waitFor(pid_t pid, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

}  // namespace

TEST(WindowHostXvfbTest, WindowShowsTheInterfaceOnAVirtualScreen) {
  ASSERT_EQ(::access("/usr/bin/Xvfb", X_OK), 0) << "Xvfb is missing (Debian package xvfb)";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Xvfb picks a free display and writes its number to the pipe.
  pid_t xvfb = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      "640x720x24", "-nolisten", "tcp"},
                     {}, fds[1]);
  ::close(fds[1]);
  ASSERT_GT(xvfb, 0);
  std::string number;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  std::string display = ":" + number;

  pid_t program =
      spawn({SENTROVA_EXECUTABLE, "--profile", "classic", "--scale", "1", "--device", "sim"},
            {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
             // The X and desktop-bus libraries keep allocations the sanitizer cannot trace to a
             // frame; the program's own leaks are checked by the headless runs.
             "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
  ASSERT_GT(program, 0);

  // The classic profile at scale 1: a window of 375 x 667 pixels drawn over the black screen.
  auto shown = [](const XScreenGrab& g) { return g.litWidth == 375 && g.litHeight == 667; };
  XScreenGrab shot;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    shot = grabXScreen(display);
    if (shown(shot)) break;
    ASSERT_EQ(waitFor(program, 0.2), -1) << "the program ended before showing its window";
  }
  shot.bitmap.writePng("xvfb-window.png");  // in the build folder, for a look

  EXPECT_TRUE(shown(shot)) << "no drawn window of the profile's size (lit box " << shot.litWidth
                           << " x " << shot.litHeight << "); see xvfb-window.png";
  EXPECT_NEAR(shot.litShare, 375.0 * 667 / (640 * 720), 0.01)
      << "the window is partly black; see xvfb-window.png";

  ::kill(program, SIGTERM);  // SDL turns it into a quit event: the program ends normally
  int status = waitFor(program, 15);
  if (status == -1) ::kill(program, SIGKILL), waitFor(program, 5);
  EXPECT_EQ(status, 0);
  ::kill(xvfb, SIGTERM);
  if (waitFor(xvfb, 10) == -1) ::kill(xvfb, SIGKILL), waitFor(xvfb, 5);
}
