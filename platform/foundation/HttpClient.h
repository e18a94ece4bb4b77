#pragma once
// HTTP(S) requests over libcurl, run off the main thread. TLS certificates and host names are
// verified; only http and https are spoken, also across redirects, and a redirect from https to
// plain http is refused; an answer body larger than the client's limit fails the request instead
// of growing without bound.
//
// A request whose headers carry credentials (a token) sends them only to the origin (scheme,
// host and port) of its address: a redirect to another origin fails the request, and plain
// http is refused unless the host is this machine's loopback.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Result.h"

namespace platform::foundation {

struct HttpRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  // The request fails when it stays idle (nothing connected, sent or received) this long.
  double timeoutSeconds = 60;
  // The request fails when it has not ended (connection, redirects and the whole answer) this
  // long after it started, however steadily the answer trickles in. Unset: no such limit.
  std::optional<double> deadlineSeconds;
  // Whether `headers` carry credentials (see above).
  bool carriesCredentials = false;
};

// The server's answer, whatever its status. A request that got no answer (refused, timed out,
// too large, a transport failure) fails instead, with the description.
struct HttpResponse {
  long statusCode = 0;
  std::string body;
};

class HttpClient {
 public:
  static constexpr std::size_t kDefaultMaxBodyBytes = 32u << 20;
  static constexpr int kMaxRedirects = 5;

  static HttpClient& shared();

  // Whether `url` is a well-formed absolute http or https address.
  static bool isValidURL(std::string_view url);
  // Whether `host` (as in a URL: a name, an IPv4 address or a bracketed IPv6 one) is this
  // machine's loopback.
  static bool isLoopbackHost(std::string_view host);
  // Succeeds when a request may go to `url`, reached by a redirect from `redirectedFrom` when
  // that is given; fails with the reason when the rules above refuse it.
  static Result<void> checkDestination(std::string_view url, bool carriesCredentials,
                                       std::optional<std::string_view> redirectedFrom = {});

  HttpClient();
  virtual ~HttpClient() = default;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends the request from a background queue and calls `completion` there with the answer.
  virtual void send(HttpRequest request, std::function<void(Result<HttpResponse>)> completion);

  // Performs the request on the calling thread (never call it on the main thread).
  Result<HttpResponse> perform(const HttpRequest& request) const;

  // Gives up every request in progress, of every client, at once, and fails every later one at
  // once, with kCancelled: the process is ending. Safe to call from a signal handler.
  static void cancelAll();
  static constexpr const char* kCancelled = "The request was cancelled.";

  void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

 private:
  std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
};

}  // namespace platform::foundation
