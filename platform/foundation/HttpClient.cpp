#include "platform/foundation/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/foundation/Dispatch.h"

namespace platform::foundation {

namespace {

// libcurl is loaded when the first address is checked or the first request made, not when the
// program starts: it brings two dozen libraries (TLS, Kerberos, LDAP, ...) that a launch without
// an outside service never uses.
#define SENTROVA_CURL_FUNCTIONS(X) \
  X(curl_global_init)              \
  X(curl_easy_init)                \
  X(curl_easy_cleanup)             \
  X(curl_easy_setopt)              \
  X(curl_easy_getinfo)             \
  X(curl_easy_strerror)            \
  X(curl_slist_append)             \
  X(curl_slist_free_all)           \
  X(curl_url)                      \
  X(curl_url_set)                  \
  X(curl_url_get)                  \
  X(curl_url_cleanup)              \
  X(curl_free)                     \
  X(curl_multi_init)               \
  X(curl_multi_cleanup)            \
  X(curl_multi_add_handle)         \
  X(curl_multi_remove_handle)      \
  X(curl_multi_perform)            \
  X(curl_multi_poll)               \
  X(curl_multi_info_read)          \
  X(curl_multi_strerror)

struct Curl {
#define SENTROVA_CURL_MEMBER(name) decltype(&::name) name = nullptr;
  SENTROVA_CURL_FUNCTIONS(SENTROVA_CURL_MEMBER)
#undef SENTROVA_CURL_MEMBER
  std::string failure;  // why the library could not be loaded; empty when it was
};

// Loaded once for the life of the process (requests on worker queues may still run at exit).
const Curl& curl() {
  static const Curl* loaded = [] {
    auto* c = new Curl();
    // The library's file name has kept its number through every release of its interface.
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* reason = ::dlerror();
      c->failure = std::string("The HTTP library cannot be loaded (") +
                   (reason ? reason : "libcurl.so.4") + ").";
      return c;
    }
#define SENTROVA_CURL_FIND(name)                                          \
  c->name = reinterpret_cast<decltype(c->name)>(::dlsym(library, #name)); \
  if (!c->name && c->failure.empty())                                     \
    c->failure = "The HTTP library cannot be loaded (it has no " #name ").";
    SENTROVA_CURL_FUNCTIONS(SENTROVA_CURL_FIND)
#undef SENTROVA_CURL_FIND
    if (c->failure.empty()) c->curl_global_init(CURL_GLOBAL_DEFAULT);
    return c;
  }();
  return *loaded;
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
  void operator()(CURL* handle) const { curl().curl_easy_cleanup(handle); }
  void operator()(curl_slist* list) const { curl().curl_slist_free_all(list); }
  void operator()(CURLU* url) const { curl().curl_url_cleanup(url); }
};
// CURLM and CURL are one type to the compiler.
struct CurlMultiDeleter {
  void operator()(CURLM* multi) const { curl().curl_multi_cleanup(multi); }
};

// Set once the process gives up its requests (cancelAll()); every transfer looks at it.
std::atomic<bool> cancelled{false};
// The end of a pipe cancelAll() writes to, which wakes every transfer waiting on the network
// (-1 until the first transfer made the pipe). Nothing ever reads it: once written, it wakes
// every wait after it too.
std::atomic<int> wakeWriter{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "used from a signal handler");

// The end of that pipe each transfer waits on besides its sockets; -1 when there is none.
int wakeReader() {
  static const int reader = [] {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    wakeWriter.store(ends[1]);
    return ends[0];
  }();
  return reader;
}

// Runs one transfer of `handle` to its end: libcurl's result, or an error when it was given up
// (cancelAll()) or could not be run.
Result<CURLcode> transfer(CURL* handle) {
  const Curl& c = curl();
  std::unique_ptr<CURLM, CurlMultiDeleter> multi(c.curl_multi_init());
  if (!multi || c.curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
    return Error{"could not start the request"};
  }
  curl_waitfd wake{wakeReader(), CURL_WAIT_POLLIN, 0};
  const unsigned extraFds = wake.fd >= 0 ? 1 : 0;
  Result<CURLcode> result = Error{HttpClient::kCancelled};
  // Made after the pipe, so that a cancelAll() that found no pipe to write to is seen here.
  while (!cancelled.load()) {
    int running = 0;
    CURLMcode status = c.curl_multi_perform(multi.get(), &running);
    if (status == CURLM_OK && running == 0) {
      int queued = 0;
      const CURLMsg* message = c.curl_multi_info_read(multi.get(), &queued);
      result = message != nullptr && message->msg == CURLMSG_DONE
                   ? Result<CURLcode>(message->data.result)
                   : Result<CURLcode>(Error{"the request ended without a result"});
      break;
    }
    if (status == CURLM_OK) {
      status = c.curl_multi_poll(multi.get(), extraFds ? &wake : nullptr, extraFds, 1000, nullptr);
    }
    if (status != CURLM_OK) {
      result = Error{c.curl_multi_strerror(status)};
      break;
    }
  }
  c.curl_multi_remove_handle(multi.get(), handle);
  return result;
}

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

// Whether the address names http or https before its first colon (any case): nothing else is
// ever requested, so nothing else needs the library to be refused.
bool httpScheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char ch) { return char(std::tolower(ch)); });
  return scheme == "http" || scheme == "https";
}

std::optional<Origin> originOf(std::string_view url) {
  if (!httpScheme(url)) return std::nullopt;
  const Curl& c = curl();
  if (!c.failure.empty()) return std::nullopt;
  std::unique_ptr<CURLU, CurlDeleter> handle(c.curl_url());
  if (!handle) return std::nullopt;
  const std::string text(url);
  if (c.curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
    char* value = nullptr;
    if (c.curl_url_get(handle.get(), which, &value, flags) != CURLUE_OK || value == nullptr) {
      return std::nullopt;
    }
    std::string out(value);
    c.curl_free(value);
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

HttpClient::HttpClient() = default;

bool HttpClient::isValidURL(std::string_view url) { return originOf(url).has_value(); }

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
  const auto target = originOf(url);
  if (!target && httpScheme(url) && !curl().failure.empty()) return Error{curl().failure};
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

void HttpClient::cancelAll() {
  cancelled.store(true);
  if (const int writer = wakeWriter.load(); writer >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(writer, &byte, 1);
  }
}

Result<HttpResponse> HttpClient::perform(const HttpRequest& request) const {
  if (cancelled.load()) return Error{kCancelled};
  if (auto allowed = checkDestination(request.url, request.carriesCredentials); !allowed) {
    return Error{allowed.error()};
  }
  const Error notStarted{"could not start the request"};
  const Curl& c = curl();
  std::unique_ptr<CURL, CurlDeleter> handle(c.curl_easy_init());
  if (!handle) return notStarted;
  std::unique_ptr<curl_slist, CurlDeleter> headers;
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    curl_slist* appended = c.curl_slist_append(headers.get(), line.c_str());
    if (appended == nullptr) return notStarted;
    headers.release();
    headers.reset(appended);
  }
  Body body{{}, maxBodyBytes_};
  char errorText[CURL_ERROR_SIZE] = {};
  const long idleSeconds = std::max(1L, static_cast<long>(std::ceil(request.timeoutSeconds)));
  CURL* h = handle.get();
  c.curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  c.curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  c.curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
  c.curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  c.curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  c.curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  c.curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, hop by hop, so that each target is checked first.
  c.curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  c.curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  c.curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  c.curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  c.curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::ceil(request.timeoutSeconds * 1000)));
  // Idle timeout: fewer than one byte a second for the whole interval.
  c.curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  c.curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idleSeconds);
  c.curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));

  const auto started = std::chrono::steady_clock::now();
  const std::string timedOut = "The request timed out.";
  std::string url = request.url;
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    if (request.deadlineSeconds) {
      const double left =
          *request.deadlineSeconds -
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (left <= 0) return Error{timedOut};
      c.curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(left * 1000)));
    }
    c.curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    body.data.clear();
    const auto transferred = transfer(h);
    if (!transferred) return Error{transferred.error()};
    const CURLcode result = *transferred;
    if (result != CURLE_OK) {
      if (body.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        return Error{"The answer is larger than " + std::to_string(maxBodyBytes_) + " bytes."};
      }
      if (result == CURLE_OPERATION_TIMEDOUT) return Error{timedOut};
      return Error{errorText[0] != '\0' ? std::string(errorText)
                                        : std::string(c.curl_easy_strerror(result))};
    }
    long status = 0;
    c.curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    c.curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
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
