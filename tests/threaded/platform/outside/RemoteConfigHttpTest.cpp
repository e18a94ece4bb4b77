// The remote configuration fetched from a configured address, against a loopback server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>

#include "platform/foundation/HttpClient.h"
#include "platform/outside/RemoteConfig.h"
#include "support/LoopbackServer.h"

namespace platform::outside {
namespace {

TEST(HttpRemoteConfig, PlacementsFromTheServerAndItsFailures) {
  LoopbackServer server;
  // The one well-formed route nests the onboarding type under placements, the placement name and
  // remote_config, the path that placement() is checked against below.
  server.routes().Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        R"({"placements":{"main_onboarding":{"remote_config":{"onboarding_type":"9_screens_dark"}}}})",
        "application/json");
  });
  // A truncated body: the transfer succeeds, so the failure must come from parsing.
  server.routes().Get("/broken.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{", "application/json");
  });
  // A parseable body with a 503 status: the failure must come from the status, not the content.
  server.routes().Get("/error.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 503;
    res.set_content(R"({"placements":{}})", "application/json");
  });
  server.start();
  // An empty path gives the server's base address, so each case appends its own route;
  // /missing.json has no route registered at all.
  const std::string base = server.url("");

  foundation::HttpClient http;
  // A new HttpRemoteConfig is built for each address, all of them sharing one HttpClient.
  const auto ok = HttpRemoteConfig(base + "/config.json", http).placement("main_onboarding");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->remoteConfig->at("onboarding_type"), "9_screens_dark");

  for (const char* path : {"/broken.json", "/error.json", "/missing.json"}) {
    const auto failed = HttpRemoteConfig(base + path, http).placement("main_onboarding");
    ASSERT_FALSE(failed.ok()) << path;
    EXPECT_FALSE(failed.error().empty());
  }
  server.stop();

  // Nobody listens any more: a transport error, not a hang.
  const auto refused = HttpRemoteConfig(base + "/config.json", http).placement("main_onboarding");
  EXPECT_FALSE(refused.ok());
}

TEST(HttpRemoteConfig, ATricklingServerFailsTheRequestAfterTenSeconds) {
  LoopbackServer server;
  server.trickle("/config.json", 10);
  server.start();
  foundation::HttpClient http;
  const auto start = std::chrono::steady_clock::now();
  const auto result =
      HttpRemoteConfig(server.url("/config.json"), http).placement("main_onboarding");
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(result.ok());
  // The message is compared word for word, so any other wording of the timeout fails this test.
  EXPECT_EQ(result.error(), "The request timed out.");
  // 9.5 rather than 10 leaves room for timer slack while still showing the client waited out the
  // ten seconds.
  EXPECT_GE(took, 9.5);
  EXPECT_LT(took, 30.0);  // the trickle never ends: only the deadline stops it
}

}  // namespace
}  // namespace platform::outside
