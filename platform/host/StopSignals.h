#pragma once
// The signals that end a run: SIGTERM, SIGINT, SIGHUP and SIGQUIT. While installed, the first one
// sets a flag that the host's loop checks, so the run ends as by its own quit (the settings
// flushed, exit status 0), and gives up every HTTP request in progress, so that none holds the
// end up; a second one ends the process at once with 128 + its number.

#include <csignal>

namespace platform::host {

class StopSignals {
 public:
  StopSignals();   // installs the handlers and clears the flag
  ~StopSignals();  // puts back the handlers there were before
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Whether a stop signal came, and which (0: none).
  static bool requested();
  static int signalNumber();

 private:
  struct sigaction previous_[4];
};

}  // namespace platform::host
