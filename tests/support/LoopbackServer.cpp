#include "support/LoopbackServer.h"

#include <chrono>
#include <stdexcept>

LoopbackServer::LoopbackServer() = default;

LoopbackServer::~LoopbackServer() {
  stopping_ = true;
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

void LoopbackServer::start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("no free loopback port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::trickle(const std::string& path, int bytesPerSecond) {
  server_.Get(path, [this, bytesPerSecond](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider(
        "application/json", [this, bytesPerSecond](std::size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1000 / bytesPerSecond));
          if (stopping_) return false;
          return sink.write(" ", 1);
        });
  });
}
