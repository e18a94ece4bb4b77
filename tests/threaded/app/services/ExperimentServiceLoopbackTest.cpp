// The onboarding configuration against a loopback server that only trickles its answer: each of
// the three attempts ends at its own deadline, so the load (and with it the splash screen) still
// ends, with the default variant.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/Task.h"
#include "services/ExperimentService.h"
#include "support/LoopbackServer.h"

namespace sentrova {
namespace {

using platform::foundation::Clock;
using platform::foundation::Runtime;

TEST(ExperimentServiceLoopback, ATricklingServerEndsTheLoadAfterThreeAttemptsWithTheDefault) {
  LoopbackServer server;
  std::atomic<int> requests{0};
  server.routes().set_pre_routing_handler([&](const httplib::Request&, httplib::Response&) {
    ++requests;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.trickle("/config.json", 10);
  server.start();
  ExperimentService service(platform::outside::RemoteConfig::make(
      server.url("/config.json"),
      platform::foundation::Bundle::main().resourcePath() / "remote-config.json"));

  const double start = Clock::monotonic();
  service.loadingStarted = true;
  platform::foundation::Task::detached([&service] { return service.loadAllConfigs(); });
  // This thread is the main thread: pump it until the flag is raised (or far too long passed).
  while (!service.isLoaded.wrappedValue() && Clock::monotonic() < start + 300)
    Runtime::runMainOnce(0.1);
  const double took = Clock::monotonic() - start;

  ASSERT_TRUE(service.isLoaded.wrappedValue());
  EXPECT_EQ(requests.load(), 3);
  // Three requests of 10 s each and the waits of 2 s and 3 s between them.
  EXPECT_GE(took, 3 * 10 + 2 + 3 - 0.5);
  EXPECT_EQ(service.onboardingType(), OnboardingType::standartAnimated);
}

}  // namespace
}  // namespace sentrova
