#pragma once
// A program run as a child process, as a user would run it: its own environment, its standard
// output and error kept in files. A child still running when the object goes away (also on a
// failed assertion) is ended, TERM then KILL, so that no test leaves a process behind.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class ChildProcess {
 public:
  struct Options {
    // "NAME=value" entries that replace inherited ones of the same name; "NAME" alone removes it.
    std::vector<std::string> environment;
    // Where standard output and error go (empty: nowhere).
    std::filesystem::path standardOutput;
    std::filesystem::path standardError;
    // Standard input (empty: nothing to read).
    std::filesystem::path standardInput;
    // A descriptor the child keeps open (others above 2 are closed).
    int keepFd = -1;
  };

  ChildProcess(const std::vector<std::string>& args, const Options& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void signal(int number) const;
  // Waits up to `seconds` for the child to end; its exit status (128 + n after signal n), or -1
  // while it still runs.
  int waitFor(double seconds);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// Runs a program to its end (killing it after `timeoutSeconds`) and keeps what it printed.
struct ProcessRun {
  int status = -1;  // exit status, 128 + n after signal n, -1 when it had to be killed
  std::string out;
  std::string err;
};
ProcessRun runProcess(const std::vector<std::string>& args,
                      const std::vector<std::string>& environment = {}, double timeoutSeconds = 60);

std::string readTextFile(const std::filesystem::path& path);
