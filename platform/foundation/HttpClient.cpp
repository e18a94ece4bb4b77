#include "platform/foundation/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/foundation/Dispatch.h"

namespace platform::foundation {

namespace {

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Body {
  std::string data;
  std::size_t limit;
  bool tooLarge = false;
};

std::size_t writeBody(char* ptr, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  if (body->data.size() + bytes > body->limit) {
    body->tooLarge = true;
    return 0;  // makes curl fail the transfer
  }
  body->data.append(ptr, bytes);
  return bytes;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The parts of an http or https address that make its origin.
struct Origin {
  std::string scheme, host, port;
  bool operator==(const Origin& other) const {
    return scheme == other.scheme && port == other.port &&
           std::equal(host.begin(), host.end(), other.host.begin(), other.host.end(),
                      [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) ==
                               std::tolower(static_cast<unsigned char>(b));
                      });
  }
  std::string text() const { return scheme + "://" + host + ":" + port; }
};

std::optional<Origin> originOf(std::string_view url) {
  std::unique_ptr<CURLU, CurlDeleter> handle(curl_url());
  if (!handle) return std::nullopt;
  const std::string text(url);
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
    char* value = nullptr;
    if (curl_url_get(handle.get(), which, &value, flags) != CURLUE_OK || value == nullptr) {
      return std::nullopt;
    }
    std::string out(value);
    curl_free(value);
    return out;
  };
  auto scheme = part(CURLUPART_SCHEME, 0);
  auto host = part(CURLUPART_HOST, 0);
  auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || host->empty() || !port) return std::nullopt;
  if (*scheme != "http" && *scheme != "https") return std::nullopt;
  return Origin{*scheme, *host, *port};
}

}  // namespace

HttpClient& HttpClient::shared() {
  static HttpClient* client = new HttpClient();
  return *client;
}

HttpClient::HttpClient() { initialiseCurlOnce(); }

bool HttpClient::isValidURL(std::string_view url) {
  initialiseCurlOnce();
  return originOf(url).has_value();
}

bool HttpClient::isLoopbackHost(std::string_view host) {
  std::string name(host);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (name == "localhost" || name == "[::1]") return true;
  in_addr address{};
  return inet_pton(AF_INET, name.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

Result<void> HttpClient::checkDestination(std::string_view url, bool carriesCredentials,
                                          std::optional<std::string_view> redirectedFrom) {
  initialiseCurlOnce();
  const auto target = originOf(url);
  if (!target) {
    return Error{redirectedFrom ? "The server redirected to an unsupported address."
                                : "unsupported URL"};
  }
  if (redirectedFrom) {
    const auto from = originOf(*redirectedFrom);
    if (from && from->scheme == "https" && target->scheme == "http") {
      return Error{"The server redirected from https to plain http; the redirect was refused."};
    }
    if (carriesCredentials && (!from || !(*from == *target))) {
      return Error{"The server redirected to another origin (" + target->text() +
                   "); credentials are sent only to " + (from ? from->text() : "their own origin") +
                   "."};
    }
  }
  if (carriesCredentials && target->scheme == "http" && !isLoopbackHost(target->host)) {
    return Error{"Credentials are sent over plain http only to this machine, not to " +
                 target->host + "; use https."};
  }
  return {};
}

void HttpClient::send(HttpRequest request, std::function<void(Result<HttpResponse>)> completion) {
  DispatchQueue::global(QualityOfService::utility)
      .async([this, request = std::move(request), completion = std::move(completion)] {
        Result<HttpResponse> response = perform(request);
        if (completion) completion(std::move(response));
      });
}

Result<HttpResponse> HttpClient::perform(const HttpRequest& request) const {
  if (auto allowed = checkDestination(request.url, request.carriesCredentials); !allowed) {
    return Error{allowed.error()};
  }
  const Error notStarted{"could not start the request"};
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return notStarted;
  std::unique_ptr<curl_slist, CurlDeleter> headers;
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    curl_slist* appended = curl_slist_append(headers.get(), line.c_str());
    if (appended == nullptr) return notStarted;
    headers.release();
    headers.reset(appended);
  }
  Body body{{}, maxBodyBytes_};
  char errorText[CURL_ERROR_SIZE] = {};
  const long idleSeconds = std::max(1L, static_cast<long>(std::ceil(request.timeoutSeconds)));
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, hop by hop, so that each target is checked first.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::ceil(request.timeoutSeconds * 1000)));
  // Idle timeout: fewer than one byte a second for the whole interval.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idleSeconds);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));

  const auto started = std::chrono::steady_clock::now();
  const std::string timedOut = "The request timed out.";
  std::string url = request.url;
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    if (request.deadlineSeconds) {
      const double left =
          *request.deadlineSeconds -
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (left <= 0) return Error{timedOut};
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(left * 1000)));
    }
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    body.data.clear();
    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK) {
      if (body.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        return Error{"The answer is larger than " + std::to_string(maxBodyBytes_) + " bytes."};
      }
      if (result == CURLE_OPERATION_TIMEDOUT) return Error{timedOut};
      return Error{errorText[0] != '\0' ? std::string(errorText)
                                        : std::string(curl_easy_strerror(result))};
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
    if (status < 300 || status >= 400 || location == nullptr) {
      return HttpResponse{status, std::move(body.data)};
    }
    if (auto allowed = checkDestination(location, request.carriesCredentials, url); !allowed) {
      return Error{allowed.error()};
    }
    url = location;
  }
  return Error{"Too many redirects (more than " + std::to_string(kMaxRedirects) + ")."};
}

}  // namespace platform::foundation
