/*
 * Starts programs with posix_spawn and collects their exit status by polling. The environment is
 * the caller's changes over the inherited one, standard streams go to files or /dev/null, and the
 * object owns the process until it reaps it: status_ stays -1 until waitFor sees the exit, and
 * signal and the destructor act only before that. runProcess wraps one run with a timeout and
 * reads back the output files.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TempDir.h"

extern char** environ;

namespace {

std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
  // An entry without '=' is all name, so "NAME" and "NAME=x" match each other.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env;
  for (const auto& change : changes) {
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  // Example: changes {TZ=UTC, SENTROVA_DATA_DIR} over inherited TZ, SENTROVA_DATA_DIR and PATH
  // give TZ=UTC then PATH; a bare name only removes.
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool changed = false;
    for (const auto& change : changes) changed = changed || nameOf(change) == nameOf(entry);
    if (!changed) env.push_back(entry);
  }
  return env;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const Options& options) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env = childEnvironment(options.environment);
  std::vector<char*> envp;
  // envp points into env's strings, which stay alive until the spawn below has run.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  auto pathOrNull = [](const std::filesystem::path& p) {
    return p.empty() ? std::string("/dev/null") : p.string();
  };
  const std::string in = pathOrNull(options.standardInput);
  const std::string out = pathOrNull(options.standardOutput);
  const std::string err = pathOrNull(options.standardError);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Descriptors 3 to 63 are closed in the child, except keepFd, so it does not inherit the test's
  // open files.
  for (int fd = 3; fd < 64; ++fd) {
    if (fd != options.keepFd) posix_spawn_file_actions_addclose(&actions, fd);
  }
  // argv[0] is taken as the path with no PATH search; on failure pid_ is set to -1 so started() is
  // false.
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  // Nothing to end when the child never started or has already been reaped.
  if (pid_ <= 0 || status_ != -1) return;
  ::kill(pid_, SIGTERM);
  if (waitFor(10) == -1) {
    ::kill(pid_, SIGKILL);
    waitFor(5);
  }
}

void ChildProcess::signal(int number) const {
  if (pid_ > 0 && status_ == -1) ::kill(pid_, number);
}

int ChildProcess::waitFor(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (status_ == -1 && pid_ > 0) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The exit code, or 128 plus the signal: a child ended by SIGKILL (9) gives 137. Once set,
      // later calls return it at once.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (std::chrono::steady_clock::now() >= end) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return status_;
}

ProcessRun runProcess(const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, double timeoutSeconds) {
  TempDir dir("sentrova-child");
  ChildProcess::Options options;
  options.environment = environment;
  options.standardOutput = dir.path() / "out";
  options.standardError = dir.path() / "err";
  ProcessRun run;
  {
    // The inner scope destroys the child object, ending any child still running, before the output
    // files are read.
    ChildProcess child(args, options);
    if (!child.started()) {
      run.err = "could not start " + args.front();
      return run;
    }
    run.status = child.waitFor(timeoutSeconds);
    if (run.status == -1) {
      child.signal(SIGKILL);
      child.waitFor(5);
    }
  }
  run.out = readTextFile(dir.path() / "out");
  run.err = readTextFile(dir.path() / "err");
  return run;
}

std::string readTextFile(const std::filesystem::path& path) {
  // Read in binary so the bytes come back unchanged; a missing file gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
