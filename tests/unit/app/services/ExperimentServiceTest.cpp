/*
 * Tests how ExperimentService loads the main_onboarding placement from a RemoteConfig under
 * virtual time. It also tests PostPublished and the RemoteConfig document parser on their own.
 * `load` builds a ScriptedRemoteConfig, and `start` creates the service, subscribes to `isLoaded`,
 * runs `loadAllConfigs` on a detached task and drains the simulation. Only the first try has run
 * when `start` returns. Each later retry waits for `Simulation::advance`, so tests check state
 * between advances. Cases in a loop call `Simulation::reset` and clear `loadedAt` first, because
 * the fixture's service, remote and recorded times are shared across iterations.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <mutex>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/Task.h"
#include "services/ExperimentService.h"
#include "support/DataDirTest.h"
#include "support/NotRegularFiles.h"

namespace sentrova {
namespace {

using platform::foundation::DispatchQueue;
using platform::foundation::LogCapture;
using platform::foundation::Simulation;
using platform::foundation::Task;
using platform::outside::RemoteConfig;
using platform::outside::RemoteConfigPlacement;
using platform::outside::RemoteConfigResult;

// Answers with the scripted results in order; the last one repeats.
class ScriptedRemoteConfig : public RemoteConfig {
 public:
  // The deque must hold at least one answer, since `placement` always reads `front()`.
  explicit ScriptedRemoteConfig(std::deque<RemoteConfigResult> answers)
      : answers_(std::move(answers)) {}
  // Locks because the service may call from a task off the test thread. Each call records the id
  // and the virtual time, so a test can tell when each try happened.
  RemoteConfigResult placement(std::string_view id) override {
    std::lock_guard lock(mutex_);
    ids.emplace_back(id);
    times.push_back(Simulation::virtualTime());
    RemoteConfigResult r = answers_.front();
    if (answers_.size() > 1) answers_.pop_front();
    return r;
  }
  // Read by the tests only after the simulation is idle, so they are read without the lock.
  std::vector<std::string> ids;
  std::vector<double> times;

 private:
  std::mutex mutex_;
  std::deque<RemoteConfigResult> answers_;
};

// Its message is the text the service appends to its "Error loading onboarding config" log line.
RemoteConfigResult failure() {
  return platform::foundation::Error{"The network connection was lost."};
}
// Builds a successful answer whose remote config is the given JSON.
RemoteConfigResult withConfig(nlohmann::json config) {
  return RemoteConfigPlacement{"main_onboarding", std::move(config)};
}

class ExperimentServiceTest : public SimulatedTest {
 protected:
  // Keeps the scripted remote in `remote`, so tests can read the ids and times it saw.
  void load(std::deque<RemoteConfigResult> answers) {
    remote = std::make_shared<ScriptedRemoteConfig>(std::move(answers));
    start(remote);
  }

  // The sink is attached before loading starts so that it catches the one publication. Its
  // expectations fail the test if `isLoaded` ever sends false or is delivered off the main queue.
  void start(std::shared_ptr<RemoteConfig> config) {
    service = std::make_unique<ExperimentService>(std::move(config));
    subscription = service->isLoaded.sink([this](const bool& v) {
      loadedAt.push_back(Simulation::virtualTime());
      EXPECT_TRUE(v);
      EXPECT_TRUE(DispatchQueue::main().isCurrent());
    });
    service->loadingStarted = true;
    Task::detached([s = service.get()] { return s->loadAllConfigs(); });
    // Runs only the work due now, which is the first try at time 0; later retries stay scheduled.
    Simulation::runUntilIdle();
  }

  std::shared_ptr<ScriptedRemoteConfig> remote;
  std::unique_ptr<ExperimentService> service;
  platform::foundation::Cancellable subscription;
  std::vector<double> loadedAt;
};

// Tries run at 0, at 2 ("Retry 2 in 2 seconds") and at 0+2+3 = 5. So the service is still unloaded
// at 4.9 and has given up with the default by 5.1.
TEST_F(ExperimentServiceTest, ThreeFailuresGiveUpAfterFiveSecondsWithTheDefault) {
  LogCapture capture;
  load({failure()});
  Simulation::advance(4.9);
  EXPECT_FALSE(service->isLoaded.wrappedValue());
  Simulation::advance(0.2);
  EXPECT_TRUE(service->isLoaded.wrappedValue());
  EXPECT_EQ(remote->times, (std::vector<double>{0, 2, 5}));
  EXPECT_EQ(remote->ids, std::vector<std::string>(3, "main_onboarding"));
  EXPECT_EQ(loadedAt, std::vector<double>{5});
  EXPECT_EQ(service->onboardingType(), OnboardingType::standartAnimated);
  const std::string error =
      "ExperimentService: Error loading onboarding config: The network connection was lost.";
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{error, "ExperimentService: Retry 2 in 2 seconds", error,
                                      "ExperimentService: Retry 3 in 3 seconds", error,
                                      "ExperimentService: Max retries reached, using defaults"}));
  // Nothing is tried after giving up.
  Simulation::advance(60);
  // Sixty more seconds bring no fourth call, so giving up also stops the schedule.
  EXPECT_EQ(remote->times.size(), 3u);
}

// The try at 0 fails and the retry at 2 succeeds. `retryCount` then reads 2, the number of the
// successful attempt.
TEST_F(ExperimentServiceTest, OneFailureThenSuccessLoadsAfterTwoSeconds) {
  LogCapture capture;
  load({failure(), withConfig({{"onboarding_type", "13_SCREENS_BLUE"}})});
  Simulation::advance(2);
  EXPECT_TRUE(service->isLoaded.wrappedValue());
  EXPECT_EQ(loadedAt, std::vector<double>{2});
  EXPECT_EQ(service->onboardingType(), OnboardingType::thirteenScreensBlue);
  EXPECT_EQ(service->retryCount(), 2);
  EXPECT_TRUE(capture.contains("ExperimentService: Onboarding config loaded"));
  EXPECT_TRUE(capture.contains("ExperimentService: All configs loaded successfully"));
}

// Each answer still loads the service but leaves the default variant. `logsNoConfig` covers
// placements with no usable config object, and `unknown` covers an onboarding_type that names no
// variant.
TEST_F(ExperimentServiceTest, RemoteValuesThatKeepTheVariant) {
  struct Case {
    const char* name;
    RemoteConfigResult answer;
    bool logsNoConfig;
    const char* unknown = nullptr;  // the value the log names as no variant
  };
  const Case cases[] = {
      {"number", withConfig({{"onboarding_type", 9}}), false, "'9'"},
      {"unknown name", withConfig({{"onboarding_type", "14_screens_red"}}), false,
       "'14_screens_red'"},
      {"missing member", withConfig({{"other", "standart"}}), false},
      {"no configuration", RemoteConfigPlacement{"main_onboarding", std::nullopt}, true},
      {"not a dictionary", withConfig(nlohmann::json::array({"standart"})), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulation::reset();
    loadedAt.clear();
    LogCapture capture;
    load({c.answer});
    EXPECT_TRUE(service->isLoaded.wrappedValue());
    EXPECT_EQ(service->onboardingType(), OnboardingType::standartAnimated);
    EXPECT_EQ(capture.contains("ExperimentService: No remote config in onboarding"),
              c.logsNoConfig);
    // A missing onboarding_type member logs neither line, so only the two value cases expect the
    // "Unknown" line.
    EXPECT_EQ(capture.contains("ExperimentService: Unknown onboarding type"), c.unknown != nullptr);
    if (c.unknown) {
      EXPECT_TRUE(capture.contains(std::string("ExperimentService: Unknown onboarding type ") +
                                   c.unknown + "; the default is used"));
    }
    // `mainOnboarding` stays true on the default path as well.
    EXPECT_TRUE(service->mainOnboarding());
  }
}

// A configuration file the service cannot use is an error line at each try, then the default.
TEST_F(ExperimentServiceTest, AConfigurationFileThatCannotBeUsedLeavesTheDefault) {
  // 200,000 nested brackets, far past the 64-level limit that the expected message names.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* error;
  };
  const Case cases[] = {
      {"nested 200,000 levels",
       [&](const std::filesystem::path& file) {
         // The deep value sits inside remote_config, so the limit is hit while the service's own
         // remote config reads the file.
         std::ofstream(file) << R"({"placements":{"main_onboarding":{"remote_config":)"
                             << R"({"onboarding_type":"standart","x":)" << deep << "}}}}";
       },
       "The configuration is nested deeper than 64 levels."},
  };
  // Copied into a vector so that each kind from `notRegularFiles` can be appended with its own
  // reason.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // None may block the service or read without end.
  for (const auto& kind : notRegularFiles()) all.push_back({kind.name, kind.make, kind.reason});
  for (const auto& c : all) {
    SCOPED_TRACE(c.name);
    Simulation::reset();
    loadedAt.clear();
    const auto file = dataDir() / "remote-config.json";
    // Removes any file left by the previous case, so that each `make` starts from nothing.
    std::filesystem::remove(file);
    c.make(file);
    LogCapture capture;
    // Uses the file-backed remote config here instead of the scripted one.
    start(std::make_shared<platform::outside::EmbeddedRemoteConfig>(file));
    // Ten seconds cover the whole schedule of tries at 0, 2 and 5, so the service has given up by
    // the checks.
    Simulation::advance(10);
    EXPECT_TRUE(service->isLoaded.wrappedValue());
    EXPECT_EQ(service->onboardingType(), OnboardingType::standartAnimated);
    const auto lines = capture.lines();
    ASSERT_FALSE(lines.empty());
    // `rfind(prefix, 0) == 0` tests that the first line starts with the prefix.
    EXPECT_EQ(lines[0].rfind("ExperimentService: Error loading onboarding config: ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    EXPECT_TRUE(capture.contains("ExperimentService: Max retries reached, using defaults"));
  }
}

// `isLoaded.sink` does not replay the current value, so a subscriber added after loading receives
// nothing.
TEST_F(ExperimentServiceTest, ALateSubscriberReceivesNothing) {
  load({withConfig({{"onboarding_type", "standart"}})});
  ASSERT_TRUE(service->isLoaded.wrappedValue());
  int received = 0;
  auto late = service->isLoaded.sink([&](const bool&) { ++received; });
  Simulation::advance(10);
  EXPECT_EQ(received, 0);
  EXPECT_EQ(service->onboardingType(), OnboardingType::standart);
  EXPECT_TRUE(service->showRate());
  // With "standart" the service shows the rate prompt and xTransparency is 1.0.
  EXPECT_EQ(service->xTransparency(), 1.0);
}

// Each write is stored before subscribers are called, and repeats are not filtered. `modify`
// counts as a write, so there are three sends and three change callbacks; after `cancel` the sink
// gets none.
TEST(PostPublished, SendsEveryWriteAfterStoringIt) {
  PostPublished<int> value(1);
  std::vector<int> seen;
  int changes = 0;
  auto a = value.sink([&](const int& v) {
    EXPECT_EQ(value.wrappedValue(), v);
    seen.push_back(v);
  });
  auto b = value.sinkValueDidChange([&] { ++changes; });
  value = 2;
  value.modify([](int& v) { v *= 10; });
  value = 20;  // the same value is sent again
  EXPECT_EQ(seen, (std::vector<int>{2, 20, 20}));
  EXPECT_EQ(changes, 3);
  a.cancel();
  value = 3;
  EXPECT_EQ(seen.size(), 3u);
}

// The bundled resource file supplies standart_animated, the same variant the service falls back
// to.
TEST(RemoteConfigDocument, PlacementsAndTheEmbeddedDefault) {
  using platform::outside::EmbeddedRemoteConfig;
  const auto embedded = EmbeddedRemoteConfig(std::filesystem::path(SENTROVA_SOURCE_DIR) /
                                             "resources" / "remote-config.json")
                            .placement("main_onboarding");
  ASSERT_TRUE(embedded.ok());
  const auto* placement = &embedded.value();
  EXPECT_EQ(placement->remoteConfig->at("onboarding_type"), "standart_animated");

  // Empty text, a non-object, placements that are not an object, a missing placement and a
  // non-object placement are each refused.
  const char* failing[] = {"", "[]", R"({"placements":[]})", R"({"placements":{}})",
                           R"({"placements":{"main_onboarding":1}})"};
  for (const char* text : failing) {
    EXPECT_FALSE(RemoteConfig::placementIn(text, "main_onboarding").ok()) << text;
  }
  const auto bare =
      RemoteConfig::placementIn(R"({"placements":{"main_onboarding":{}}})", "main_onboarding");
  ASSERT_TRUE(bare.ok());
  // A placement object without remote_config parses, but has no config.
  EXPECT_FALSE(bare->remoteConfig);
  EXPECT_FALSE(
      EmbeddedRemoteConfig("/nonexistent/remote-config.json").placement("main_onboarding").ok());
}

// Each unreadable document yields its own error text, which is what the service logs.
TEST(RemoteConfigDocument, ADocumentThatCannotBeReadSaysWhy) {
  const std::string head = R"({"placements":{"main_onboarding":{"remote_config":)";
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"nested 200,000 levels", head + std::string(200000, '[') + std::string(200000, ']') + "}}}",
       "The configuration is nested deeper than 64 levels."},
      {"Latin-1 text", head + "{\"onboarding_type\":\"standart\xE9\"}}}}",
       "The configuration is not UTF-8 text."},
      {"truncated", head, "The configuration is not valid JSON."},
      // Refused whole, as a server's answer that cannot be read all is.
      {"a number out of range", head + R"({"onboarding_type":"standart","weight":1e400}}}})",
       "The configuration is holding a number out of range."},
      {"a list", "[]", "The configuration is not a JSON object."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The parser is called directly, without a service or a file.
    const auto placement = RemoteConfig::placementIn(c.text, "main_onboarding");
    ASSERT_FALSE(placement.ok());
    EXPECT_EQ(placement.error(), c.error);
  }
}

}  // namespace
}  // namespace sentrova
