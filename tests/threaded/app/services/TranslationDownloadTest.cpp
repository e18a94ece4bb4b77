// The translation download against a real HTTP server on loopback that speaks the translation
// service's wire format.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "services/LocalizationManager.h"
#include "support/LoopbackServer.h"

namespace sentrova {
namespace {

using platform::foundation::Clock;
using platform::foundation::LogCapture;
using platform::foundation::Runtime;

// Builds one page of the service's JSON with count entries keyed k<page>_<i> whose text is
// T<page>_<i>: pageOf(1, 2) holds k1_0 and k1_1, and a count of 0 gives the empty data array that
// ends a download.
std::string pageOf(int page, int count) {
  std::string body = R"({"data":[)";
  for (int i = 0; i < count; ++i) {
    if (i) body += ",";
    body += R"({"key":"k)" + std::to_string(page) + "_" + std::to_string(i) +
            R"(","namespace":"app","language":"de","text":"T)" + std::to_string(page) + "_" +
            std::to_string(i) + R"(","reviewStatus":"REVIEWED","lastModifiedAt":null})";
  }
  return body + "]}";
}

class TranslationServer : public ::testing::Test {
 protected:
  using Handler = std::function<void(int page, const httplib::Request&, httplib::Response&)>;

  // Registers the single translations route, records each request's page, size and token under
  // mutex_ before the test's handler answers, and starts the server; a test calls it once, before
  // download.
  void serve(Handler handler) {
    server_.routes().Get("/api/v2/translations",
                         [this, handler](const httplib::Request& req, httplib::Response& res) {
                           const int page = std::stoi(req.get_param_value("page"));
                           {
                             std::lock_guard lock(mutex_);
                             pages_.push_back(page);
                             sizes_.push_back(req.get_param_value("size"));
                             tokens_.push_back(req.get_header_value("X-SimpleLocalize-Token"));
                           }
                           handler(page, req, res);
                         });
    server_.start();
  }

  // Raising released_ before the server stops lets handlers still waiting in holdBack or in the
  // chunked provider return at once instead of after their own waits.
  void TearDown() override {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_cv_.notify_all();
    server_.stop();
  }

  // Holds an answer back until the test ends (at most `seconds`).
  void holdBack(double seconds) {
    // released_ is read only under mutex_, the same lock TearDown takes to set it, so its wake
    // cannot be missed.
    std::unique_lock lock(mutex_);
    released_cv_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return released_; });
  }

  // Builds a manager pointed at this server with a fixed token and German as the only preferred
  // language, then pumps the main queue until it reports loaded or 30 s pass; maxPages and
  // maxSeconds are the download's page and time caps.
  std::shared_ptr<LocalizationManager> download(int maxPages = 200, double maxSeconds = 30) {
    LocalizationManager::Configuration c;
    c.apiKey = "loopback-token-0123456789";
    c.baseURL = server_.url("/api/v2/translations");
    c.preferredLanguages = {"de-DE"};
    c.resourceString = [](std::string_view key) { return std::string(key); };
    c.maxPages = maxPages;
    c.maxSeconds = maxSeconds;
    auto manager = LocalizationManager::create(std::move(c));
    // This thread is the main thread: pump it until the download has ended.
    const double deadline = Clock::monotonic() + 30;
    while (!manager->isLoaded() && Clock::monotonic() < deadline) Runtime::runMainOnce(0.05);
    Runtime::runMainOnce(0);  // the appends queued before the flag
    return manager;
  }

  // Copies under the lock because the server's handler threads append to pages_.
  std::vector<int> pages() {
    std::lock_guard lock(mutex_);
    return pages_;
  }

  LoopbackServer server_;
  std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
  std::vector<int> pages_;
  std::vector<std::string> sizes_;
  std::vector<std::string> tokens_;
};

TEST_F(TranslationServer, DownloadsEveryPageUntilTheEmptyOne) {
  serve([](int page, const httplib::Request&, httplib::Response& res) {
    // Pages 0 and 1 carry 500 entries each and page 2 is empty, so three requests are made and
    // 1000 translations kept; k1_499 is the last entry of page 1.
    res.set_content(pageOf(page, page < 2 ? 500 : 0), "application/json");
  });
  auto manager = download();
  ASSERT_TRUE(manager->isLoaded());
  EXPECT_EQ(pages(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(sizes_, (std::vector<std::string>{"500", "500", "500"}));
  for (const auto& token : tokens_) EXPECT_EQ(token, "loopback-token-0123456789");
  EXPECT_EQ(manager->translations().size(), 1000u);
  EXPECT_EQ(manager->localized("k1_499"), "T1_499");
}

TEST_F(TranslationServer, ServerErrorsAndMalformedPagesEndTheDownload) {
  serve([](int page, const httplib::Request&, httplib::Response& res) {
    if (page == 0) {
      res.set_content(pageOf(0, 3), "application/json");
    } else if (page == 1) {
      res.set_content(R"({"data":[{"key":"x","text":)", "application/json");  // cut short
    } else {
      res.status = 500;
    }
  });
  LogCapture capture;
  auto manager = download();
  EXPECT_TRUE(manager->isLoaded());
  // The truncated page 1 ends the download, so page 2 and its 500 status are never reached, and
  // page 0's three entries stay.
  EXPECT_EQ(pages(), (std::vector<int>{0, 1}));
  EXPECT_EQ(manager->localized("k0_2"), "T0_2");
  EXPECT_TRUE(capture.contains("Failed to parse translations: "));
}

TEST_F(TranslationServer, AnErrorStatusWithoutJsonIsUnreadable) {
  serve([](int, const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("Internal Server Error", "text/plain");
  });
  LogCapture capture;
  auto manager = download();
  EXPECT_TRUE(manager->isLoaded());
  EXPECT_TRUE(manager->translations().empty());
  // The plain-text 500 is expected to show up as a parse failure in the log, and nothing is kept.
  EXPECT_TRUE(capture.contains("Failed to parse translations: "));
}

TEST_F(TranslationServer, ASlowAnswerTimesOutAfterFiveSeconds) {
  serve([this](int page, const httplib::Request&, httplib::Response& res) {
    // Page 1 is held for up to 20 s; the client's own time-out must end the request first, which
    // the 4 s lower bound and the 30 s upper bound bracket.
    if (page == 1) holdBack(20);
    res.set_content(pageOf(page, 2), "application/json");
  });
  LogCapture capture;
  const double started = Clock::monotonic();
  auto manager = download();
  const double took = Clock::monotonic() - started;
  EXPECT_TRUE(manager->isLoaded());
  EXPECT_GE(took, 4.0);
  EXPECT_LT(took, 30.0);
  EXPECT_EQ(manager->translations().size(), 2u);  // page 0 stays
  EXPECT_TRUE(capture.contains("Error fetching translations: The request timed out."));
}

TEST_F(TranslationServer, AServerThatNeverSendsAnEmptyPageIsCutOff) {
  serve([](int page, const httplib::Request&, httplib::Response& res) {
    res.set_content(pageOf(page, 1), "application/json");
  });
  LogCapture capture;
  // With a page cap of 25 and one entry per page, the download stops after exactly 25 requests and
  // keeps 25 translations.
  auto manager = download(25);
  EXPECT_TRUE(manager->isLoaded());
  EXPECT_EQ(pages().size(), 25u);
  EXPECT_EQ(manager->translations().size(), 25u);
  EXPECT_TRUE(capture.contains("Translations download stopped after 25 pages"));
}

TEST_F(TranslationServer, ATricklingPageIsDroppedWhenTheTimeIsUp) {
  serve([this](int page, const httplib::Request&, httplib::Response& res) {
    if (page == 0) {
      res.set_content(pageOf(0, 2), "application/json");
      return;
    }
    // Ten bytes a second, never idle, never done.
    res.set_chunked_content_provider("application/json", [this](std::size_t,
                                                                httplib::DataSink& sink) {
      // Each call waits up to 100 ms for the test to end; returning false ends the stream,
      // otherwise one space is written and the answer stays open.
      std::unique_lock lock(mutex_);
      if (released_cv_.wait_for(lock, std::chrono::milliseconds(100), [this] { return released_; }))
        return false;
      return sink.write(" ", 1);
    });
  });
  LogCapture capture;
  const double started = Clock::monotonic();
  // A 2.0 s time cap: page 0 arrives at once and page 1 trickles until the cap drops it, so only
  // page 0's two entries stay.
  auto manager = download(200, 2.0);
  const double took = Clock::monotonic() - started;
  EXPECT_TRUE(manager->isLoaded());
  EXPECT_GE(took, 1.9);
  EXPECT_LT(took, 20.0);  // the trickle never ends: only the cap stops it
  EXPECT_EQ(manager->translations().size(), 2u);
  EXPECT_EQ(manager->localized("k0_1"), "T0_1");
  EXPECT_TRUE(capture.contains("Translations download stopped after 2.0 s with 2 translations"));
  EXPECT_EQ(pages(), (std::vector<int>{0, 1}));
}

TEST_F(TranslationServer, TheTokenDoesNotFollowARedirectToAnotherOrigin) {
  std::atomic<int> reachedOther{0};
  LoopbackServer other;
  other.routes().Get("/api/v2/translations", [&](const httplib::Request&, httplib::Response& res) {
    ++reachedOther;
    res.set_content(pageOf(0, 0), "application/json");
  });
  other.start();
  // A different port is a different origin; the query mirrors the request the download itself
  // sends.
  const std::string target = other.url("/api/v2/translations?page=0&size=500");
  serve(
      [target](int, const httplib::Request&, httplib::Response& res) { res.set_redirect(target); });
  LogCapture capture;
  auto manager = download();
  EXPECT_TRUE(manager->isLoaded());
  // The other server must never be hit: the redirect is refused rather than followed.
  EXPECT_EQ(reachedOther.load(), 0);
  // Other work of the process may log meanwhile: look for the download's line.
  EXPECT_TRUE(
      capture.contains("Error fetching translations: The server redirected to another origin"))
      << testing::PrintToString(capture.lines());
}

TEST(HttpClient, OnlyHttpAndHttpsAddressesAreValid) {
  using platform::foundation::HttpClient;
  // Only http and https addresses with a host pass; a bare query, the file and ftp schemes and a
  // scheme with no host fail.
  EXPECT_TRUE(HttpClient::isValidURL("https://example.test/api/v2/translations?page=0&size=500"));
  EXPECT_TRUE(HttpClient::isValidURL("http://127.0.0.1:8080/x"));
  EXPECT_FALSE(HttpClient::isValidURL("?page=0&size=500"));
  EXPECT_FALSE(HttpClient::isValidURL("file:///etc/passwd"));
  EXPECT_FALSE(HttpClient::isValidURL("ftp://example.test/"));
  EXPECT_FALSE(HttpClient::isValidURL("https://"));
}

TEST(HttpClient, ABodyOverTheLimitFails) {
  LoopbackServer server;
  server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(4096, 'x'), "text/plain");
  });
  server.start();
  platform::foundation::HttpClient client;
  // A 4096-byte body is over a 1024-byte cap and fails with a message naming the limit; raising
  // the cap to 8192 on the same client lets the same request through.
  client.setMaxBodyBytes(1024);
  platform::foundation::HttpRequest request;
  request.url = server.url("/big");
  request.timeoutSeconds = 5;
  const auto response = client.perform(request);
  ASSERT_FALSE(response);
  EXPECT_NE(response.error().find("larger than 1024 bytes"), std::string::npos) << response.error();
  client.setMaxBodyBytes(8192);
  const auto fits = client.perform(request);
  ASSERT_TRUE(fits) << fits.error();
  EXPECT_EQ(fits->body, std::string(4096, 'x'));
}

}  // namespace
}  // namespace sentrova
