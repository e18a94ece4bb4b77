#pragma once
// An HTTP server on 127.0.0.1 at a free port, listening on its own thread from construction to
// destruction, for the tests of the HTTP clients. `trickle` serves an answer that never ends and
// sends a few bytes at a time, as a stalled or hostile server does.

#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Add routes before calling start().
  httplib::Server& routes() { return server_; }
  void start();
  int port() const { return port_; }
  std::string url(const std::string& path) const;

  // `path` answers 200 with `bytesPerSecond` bytes a second (one at a time) until the server
  // stops.
  void trickle(const std::string& path, int bytesPerSecond);

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
};
