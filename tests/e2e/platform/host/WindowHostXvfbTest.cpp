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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/platform/host/XScreenGrab.h"
#include "platform/gfx/Bitmap.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

// A child process that is ended (TERM, then KILL) when the test leaves, also on a failed
// assertion, so that no server outlives the test.
class Child {
 public:
  // Standard output goes nowhere, standard error to `errorLog`; `keepFd` stays open in the child.
  Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
        const std::string& errorLog, int keepFd = -1) {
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
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int fd = 3; fd < 64; ++fd)
      if (fd != keepFd) posix_spawn_file_actions_addclose(&actions, fd);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ <= 0 || status_ != -1) return;
    ::kill(pid_, SIGTERM);
    if (waitFor(10) == -1) {
      ::kill(pid_, SIGKILL);
      waitFor(5);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  void terminate() { ::kill(pid_, SIGTERM); }
  // Waits up to `seconds` for the child to end; its exit status, or -1 while it runs.
  int waitFor(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (status_ == -1) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      else if (std::chrono::steady_clock::now() >= end)
        break;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(WindowHostXvfbTest, WindowShowsTheInterfaceOnAVirtualScreen) {
  ASSERT_EQ(::access("/usr/bin/Xvfb", X_OK), 0) << "Xvfb is missing (Debian package xvfb)";
  TempDir dir("sentrova-xvfb");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Xvfb picks a free display and writes its number to the pipe.
  Child xvfb({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "640x720x24",
              "-nolisten", "tcp"},
             {}, (dir.path() / "xvfb.log").string(), fds[1]);
  ::close(fds[1]);
  std::string number;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  ASSERT_TRUE(xvfb.started() && !number.empty())
      << "Xvfb did not start: " << readFile(dir.path() / "xvfb.log");
  std::string display = ":" + number;
  // On a loaded machine the server can name its display before it takes clients.
  ASSERT_TRUE(waitForXDisplay(display, 30)) << "Xvfb takes no clients on " << display;

  auto programLog = dir.path() / "program.log";
  Child program({SENTROVA_EXECUTABLE, "--profile", "classic", "--scale", "1", "--device", "sim",
                 "--data-dir", (dir.path() / "data").string()},
                {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                 // The X and desktop-bus libraries keep allocations the sanitizer cannot trace to
                 // a frame; the program's own leaks are checked by the headless runs.
                 "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
                programLog.string());
  ASSERT_TRUE(program.started());

  // The classic profile at scale 1: a window of 375 x 667 pixels drawn over the black screen.
  auto shown = [](const XScreenGrab& g) { return g.litWidth == 375 && g.litHeight == 667; };
  XScreenGrab shot;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    shot = grabXScreen(display);
    if (shown(shot)) break;
    int status = program.waitFor(0.2);
    ASSERT_EQ(status, -1) << "the program ended (" << status << ") before showing its window:\n"
                          << readFile(programLog);
  }
  shot.bitmap.writePng("xvfb-window.png");  // in the build folder, for a look

  EXPECT_TRUE(shown(shot)) << "no drawn window of the profile's size (lit box " << shot.litWidth
                           << " x " << shot.litHeight << "); see xvfb-window.png";
  EXPECT_NEAR(shot.litShare, 375.0 * 667 / (640 * 720), 0.01)
      << "the window is partly black; see xvfb-window.png";

  program.terminate();  // SDL turns it into a quit event: the program ends normally
  EXPECT_EQ(program.waitFor(15), 0) << readFile(programLog);
}

TEST(WindowHostXvfbTest, WithoutADisplayTheProgramSaysSoAndStops) {
  TempDir dir("sentrova-nodisplay");
  auto programLog = dir.path() / "program.log";
  Child program(
      {SENTROVA_EXECUTABLE, "--device", "sim", "--data-dir", (dir.path() / "data").string()},
      {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy",
       "XDG_RUNTIME_DIR=" + dir.path().string(), "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
      programLog.string());
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.waitFor(30), 1) << readFile(programLog);
  EXPECT_NE(readFile(programLog).find("Cannot open a window: no display found"), std::string::npos)
      << readFile(programLog);
}
