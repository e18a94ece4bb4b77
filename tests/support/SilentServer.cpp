/*
 * Opens a TCP listener on loopback at a port the system picks and accepts connections without ever
 * reading or writing, keeping each accepted socket open until the server is destroyed.
 */
#include "support/SilentServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

SilentServer::SilentServer() {
  listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed address has port 0, so bind picks a free port; getsockname then reads back the
  // chosen one, which url() reports.
  socklen_t length = sizeof address;
  if (listening_ < 0 || ::bind(listening_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listening_, 8) != 0 ||
      ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listening_ >= 0) ::close(listening_);
    throw std::runtime_error("no loopback server");
  }
  port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
  for (int fd : accepted_) ::close(fd);
  ::close(listening_);
}

std::string SilentServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

bool SilentServer::accept(double seconds) {
  pollfd waiting{listening_, POLLIN, 0};
  // Zero seconds polls once without waiting; a timeout or poll error counts as no connection.
  if (::poll(&waiting, 1, static_cast<int>(seconds * 1000)) != 1) return false;
  const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) accepted_.push_back(fd);
  return fd >= 0;
}
