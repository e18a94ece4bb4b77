// The loopback server of the HTTP tests: it listens as soon as start() returns, and however soon
// it is stopped after that, the stop ends its thread (a lost stop hangs the test for good).
#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/HttpClient.h"
#include "support/LoopbackServer.h"

namespace {

using platform::foundation::HttpClient;
using platform::foundation::HttpRequest;

HttpRequest get(const std::string& url) {
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = 10;
  return request;
}

TEST(LoopbackServer, StartsAndStopsAThousandTimesWithoutARequest) {
  for (int i = 0; i < 1000; ++i) {
    LoopbackServer server;
    server.start();
    ASSERT_GT(server.port(), 0) << "start " << i;
    if (i % 2) server.stop();  // else the destructor stops it
  }
}

TEST(LoopbackServer, AnswersRightAfterStartAndRefusesAfterStop) {
  LoopbackServer server;
  server.routes().Get("/x", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("here", "text/plain");
  });
  server.start();
  HttpClient client;
  const auto answer = client.perform(get(server.url("/x")));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->body, "here");
  server.stop();
  server.stop();  // a second stop is harmless
  EXPECT_FALSE(client.perform(get(server.url("/x"))));
}

TEST(LoopbackServer, StopsWithoutHavingStarted) {
  LoopbackServer server;
  server.stop();
}

TEST(LoopbackServer, StopEndsATrickleInProgress) {
  LoopbackServer server;
  server.trickle("/slow", 10);
  server.start();
  bool answered = true;
  std::thread client([&] {
    HttpRequest request = get(server.url("/slow"));
    request.deadlineSeconds = 60;
    answered = HttpClient().perform(request).ok();
  });
  // Stopped while the answer trickles (or even before the request arrives): the stop returns
  // and the client sees its answer cut short.
  server.stop();
  client.join();
  EXPECT_FALSE(answered);
}

}  // namespace
