#include "platform/foundation/HttpClient.h"

#include <curl/curl.h>

#include <cmath>
#include <memory>
#include <mutex>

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

}  // namespace

HttpClient& HttpClient::shared() {
  static HttpClient* client = new HttpClient();
  return *client;
}

HttpClient::HttpClient() { initialiseCurlOnce(); }

bool HttpClient::isValidURL(std::string_view url) {
  initialiseCurlOnce();
  std::unique_ptr<CURLU, CurlDeleter> handle(curl_url());
  if (!handle) return false;
  const std::string text(url);
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
  char* scheme = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
  const std::string s(scheme);
  curl_free(scheme);
  char* host = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return false;
  const bool hasHost = host != nullptr && *host != '\0';
  curl_free(host);
  return hasHost && (s == "http" || s == "https");
}

void HttpClient::send(HttpRequest request, std::function<void(HttpResponse)> completion) {
  DispatchQueue::global(QualityOfService::utility)
      .async([this, request = std::move(request), completion = std::move(completion)] {
        HttpResponse response = perform(request);
        if (completion) completion(std::move(response));
      });
}

HttpResponse HttpClient::perform(const HttpRequest& request) const {
  HttpResponse response;
  if (!isValidURL(request.url)) {
    response.error = "unsupported URL";
    return response;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    response.error = "could not start the request";
    return response;
  }
  std::unique_ptr<curl_slist, CurlDeleter> headers;
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    curl_slist* appended = curl_slist_append(headers.get(), line.c_str());
    if (appended == nullptr) {
      response.error = "could not start the request";
      return response;
    }
    headers.release();
    headers.reset(appended);
  }
  Body body{{}, maxBodyBytes_};
  char errorText[CURL_ERROR_SIZE] = {};
  const long idleSeconds = std::max(1L, static_cast<long>(std::ceil(request.timeoutSeconds)));
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::ceil(request.timeoutSeconds * 1000)));
  // Idle timeout: fewer than one byte a second for the whole interval.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idleSeconds);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));

  const CURLcode result = curl_easy_perform(h);
  if (result != CURLE_OK) {
    if (body.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      response.error = "The answer is larger than " + std::to_string(maxBodyBytes_) + " bytes.";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      response.error = "The request timed out.";
    } else {
      response.error =
          errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(result));
    }
    return response;
  }
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.statusCode);
  response.body = std::move(body.data);
  return response;
}

}  // namespace platform::foundation
