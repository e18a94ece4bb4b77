#pragma once
// An HTTP (or HTTPS) server on 127.0.0.1 at a free port, listening on its own thread, for the
// tests of the HTTP clients. `trickle` serves an answer that never ends and sends a few bytes at a
// time, as a stalled or hostile server does.
//
// start() returns only once the server thread listens, and stop() (also run by the destructor)
// always ends that thread: a test that makes no request, or ends at once, can neither hang in
// the destructor nor leave the thread behind.

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  // Plain HTTP.
  LoopbackServer();
  // HTTPS with the certificate and private key in these PEM files.
  LoopbackServer(const std::filesystem::path& certificate, const std::filesystem::path& key);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Add routes before calling start().
  httplib::Server& routes() { return *server_; }
  // Binds a free port and returns once the server accepts connections on it.
  void start();
  // Stops listening and ends the server thread; requests in progress are cut short (a trickle
  // ends). Safe to call more than once, or without start().
  void stop();
  int port() const { return port_; }
  // "http://127.0.0.1:<port><path>" (https for a TLS server).
  std::string url(const std::string& path) const;

  // `path` answers 200 with `bytesPerSecond` bytes a second (one at a time) until the server
  // stops.
  void trickle(const std::string& path, int bytesPerSecond);

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listenReturned_{false};
};
