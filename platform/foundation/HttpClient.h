#pragma once
// HTTP(S) requests over libcurl, run off the main thread. TLS certificates and host names are
// verified; only http and https are spoken, also across redirects; an answer body larger than
// the client's limit fails the request instead of growing without bound.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::foundation {

struct HttpRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  // The request fails when it stays idle (nothing connected, sent or received) this long.
  double timeoutSeconds = 60;
};

struct HttpResponse {
  long statusCode = 0;               // 0 when no answer came
  std::optional<std::string> body;   // absent when no answer came
  std::optional<std::string> error;  // description of a transport failure
};

class HttpClient {
 public:
  static constexpr std::size_t kDefaultMaxBodyBytes = 32u << 20;

  static HttpClient& shared();

  // Whether `url` is a well-formed absolute http or https address.
  static bool isValidURL(std::string_view url);

  HttpClient();
  virtual ~HttpClient() = default;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends the request from a background queue and calls `completion` there with the answer.
  virtual void send(HttpRequest request, std::function<void(HttpResponse)> completion);

  // Performs the request on the calling thread (never call it on the main thread).
  HttpResponse perform(const HttpRequest& request) const;

  void setMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

 private:
  std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
};

}  // namespace platform::foundation
