#pragma once
// A server on 127.0.0.1 at a free port that takes connections and never says a word, as a
// stalled service does. It needs no thread: the system completes a connection by itself, and
// accept() only hands it over (so that a test can tell that a request has begun).

#include <string>
#include <vector>

class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // "http://127.0.0.1:<port>/".
  std::string url() const;
  // Waits up to `seconds` for a connection and keeps it open, unanswered; false when none came.
  bool accept(double seconds);

 private:
  int listening_ = -1;
  int port_ = 0;
  std::vector<int> accepted_;
};
