// The HTTP client against servers on loopback: a trickling answer ends at the request's deadline,
// a credentialed request follows a redirect only within its origin, and a request a server never
// answers is given up at once when the process gives up its requests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/HttpClient.h"
#include "support/LoopbackServer.h"
#include "support/SilentServer.h"

namespace platform::foundation {
namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HttpClientLoopback, ATricklingAnswerEndsAtTheDeadline) {
  LoopbackServer server;
  server.trickle("/slow", 10);
  server.start();
  HttpClient client;
  HttpRequest request;
  request.url = server.url("/slow");
  request.timeoutSeconds = 5;  // never idle: a byte comes every 0.1 s
  request.deadlineSeconds = 1.5;
  const auto start = std::chrono::steady_clock::now();
  const auto response = client.perform(request);
  const double took = secondsSince(start);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error(), "The request timed out.");
  EXPECT_GE(took, 1.4);
  EXPECT_LT(took, 10.0);  // the trickle never ends: only the deadline stops it
}

TEST(HttpClientLoopback, CredentialsFollowARedirectOnlyWithinTheirOrigin) {
  std::mutex mutex;
  std::vector<std::string> tokensAtOther;
  LoopbackServer other;
  other.routes().Get("/x", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    tokensAtOther.push_back(req.get_header_value("X-Token"));
    res.set_content("other", "text/plain");
  });
  other.start();
  LoopbackServer home;
  home.routes().Get(
      "/same", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/x"); });
  home.routes().Get("/away", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(other.url("/x"));
  });
  home.routes().Get("/x", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("home " + req.get_header_value("X-Token"), "text/plain");
  });
  home.routes().Get(
      "/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  home.start();

  HttpClient client;
  auto get = [&](const std::string& path, bool credentials) {
    HttpRequest request;
    request.url = home.url(path);
    request.timeoutSeconds = 5;
    request.headers.emplace_back("X-Token", "loopback-token");
    request.carriesCredentials = credentials;
    return client.perform(request);
  };
  const auto same = get("/same", true);
  ASSERT_TRUE(same) << same.error();
  EXPECT_EQ(same->body, "home loopback-token");

  const auto away = get("/away", true);
  ASSERT_FALSE(away);
  EXPECT_NE(away.error().find("another origin (http://127.0.0.1:" + std::to_string(other.port())),
            std::string::npos)
      << away.error();
  EXPECT_EQ(away.error().find("loopback-token"), std::string::npos);
  {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(tokensAtOther.empty());
  }

  // Without credentials the redirect is followed.
  const auto followed = get("/away", false);
  ASSERT_TRUE(followed) << followed.error();
  EXPECT_EQ(followed->body, "other");

  const auto loop = get("/loop", false);
  ASSERT_FALSE(loop);
  EXPECT_NE(loop.error().find("Too many redirects"), std::string::npos) << loop.error();
}

// Run in a process of its own: once given up, requests stay given up for the life of the process.
TEST(HttpClientLoopback, CancellingGivesUpARequestInProgressAndEveryLaterOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SilentServer server;
        HttpRequest request;
        request.url = server.url();
        request.timeoutSeconds = 60;
        request.deadlineSeconds = 60;
        Result<HttpResponse> response = Error{"not run"};
        std::thread waiting([&] { response = HttpClient::shared().perform(request); });
        if (!server.accept(60)) std::_Exit(2);
        const auto cancelled = std::chrono::steady_clock::now();
        HttpClient::cancelAll();
        waiting.join();
        // Well short of the request's own limits, however loaded the machine.
        if (secondsSince(cancelled) > 20) std::_Exit(3);
        if (response || response.error() != HttpClient::kCancelled) std::_Exit(4);
        const auto later = HttpClient().perform(request);
        if (later || later.error() != HttpClient::kCancelled) std::_Exit(5);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform::foundation
