#include "support/LoopbackServer.h"

#include <chrono>
#include <stdexcept>

namespace {

// How often the accept loop looks whether it was stopped, should a stop's wake-up be missed.
constexpr auto kStopCheck = std::chrono::milliseconds(50);

}  // namespace

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") {}

LoopbackServer::LoopbackServer(const std::filesystem::path& certificate,
                               const std::filesystem::path& key)
    : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())),
      scheme_("https") {
  if (!server_->is_valid()) throw std::runtime_error("the TLS server cannot use its certificate");
}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::start() {
  if (thread_.joinable()) throw std::logic_error("the loopback server is already started");
  // The accept loop waits at most this long at a time, then looks whether it was stopped.
  server_->set_idle_interval(kStopCheck);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("no free loopback port");
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    listenReturned_ = true;
  });
  // httplib's stop() does nothing until the thread has entered its accept loop (it looks at
  // is_running()), and a stop lost that way leaves the thread blocked for good: wait for it.
  // The socket is bound and listening already, so requests made meanwhile just queue.
  while (!server_->is_running() && !listenReturned_) std::this_thread::yield();
}

void LoopbackServer::stop() {
  stopping_ = true;
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::trickle(const std::string& path, int bytesPerSecond) {
  server_->Get(path, [this, bytesPerSecond](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider(
        "application/json", [this, bytesPerSecond](std::size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1000 / bytesPerSecond));
          if (stopping_) return false;
          return sink.write(" ", 1);
        });
  });
}
