/*
 * Tests the analytics reporter that appends JSON lines to a file, the attribution reporter's
 * start-up and logging, and the store review request counter. Events reach the file only after
 * activate is given a non-empty key, and each report becomes one parseable line. Neither the
 * analytics key nor the attribution token may appear in any output. An event path that is not a
 * regular file is reported to the log once and never written. Log output is observed through a
 * LogCapture, created before the calls each test inspects.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/foundation/Log.h"
#include "platform/outside/AttributionReporter.h"
#include "platform/outside/JsonLinesAnalyticsReporter.h"
#include "platform/outside/StoreReviewController.h"
#include "support/NotRegularFiles.h"
#include "support/TempDir.h"

namespace platform::outside {
namespace {

// Parses each line as its own JSON value; a line that is not JSON makes parse throw, which fails
// the test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(JsonLinesAnalyticsReporter, WritesOneLinePerEventOnceActivated) {
  TempDir dir;
  const auto file = dir.path() / "state" / "events.jsonl";
  JsonLinesAnalyticsReporter reporter(file);
  reporter.report("first_open", std::nullopt);  // not activated yet: dropped
  reporter.activate("");                        // no key: stays inactive
  reporter.report("first_open", std::nullopt);
  // Neither the report made before activation nor the one after an empty key creates the file.
  EXPECT_FALSE(std::filesystem::exists(file));

  reporter.activate("0f8fad5b-d9cb-469f-a165-70867728950e");
  reporter.report("first_open", std::nullopt);
  reporter.report("onboarding_1", nlohmann::json{{"page", 1}, {"name", "Привет"}});
  const auto lines = readLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "first_open");
  EXPECT_FALSE(lines[0].contains("parameters"));
  EXPECT_TRUE(lines[0]["time"].is_number());
  // Non-ASCII text in the parameters comes back unchanged through the file.
  EXPECT_EQ(lines[1]["parameters"]["name"], "Привет");

  std::ifstream in(file);
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all.find("0f8fad5b"), std::string::npos);  // the key is never written
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
}

// The log is appended to only when it is a regular file: a FIFO with or without a reader, a device
// or a folder in its place is said once and never waited on or written into.
TEST(JsonLinesAnalyticsReporter, AnEventLogThatIsNotARegularFileIsSaidOnce) {
  for (const auto& c : notRegularFiles()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto file = dir.path() / "events.jsonl";
    c.make(file);
    JsonLinesAnalyticsReporter reporter(file);
    reporter.activate("key");
    foundation::LogCapture capture;
    reporter.report("first_open", std::nullopt);
    reporter.report("onboarding_1", std::nullopt);
    // Two reports produce one log line: the problem is reported the first time only.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(c.reason), std::string::npos) << capture.lines()[0];
  }
  // A FIFO with a reader would take the lines, and is refused as well.
  TempDir dir;
  const auto file = dir.path() / "events.jsonl";
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  // With O_NONBLOCK the open returns without waiting for a writer. While this reader is open, a
  // writer's open of the FIFO would succeed, so only the reporter's own check keeps the line out.
  const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  JsonLinesAnalyticsReporter reporter(file);
  reporter.activate("key");
  foundation::LogCapture capture;
  reporter.report("first_open", std::nullopt);
  char byte = 0;
  // A result of zero or -1 means nothing was written into the FIFO.
  EXPECT_LE(::read(reader, &byte, 1), 0);
  ::close(reader);
  EXPECT_TRUE(capture.contains("a FIFO"));
}

TEST(AttributionReporter, StartsWithOrWithoutAConfiguration) {
  foundation::LogCapture capture;
  // An empty token gives no configuration.
  EXPECT_FALSE(AttributionConfig::make("", "production", true));
  auto config = AttributionConfig::make("abcdefghijkl", "production", true);
  ASSERT_TRUE(config);
  config->logLevel = 1;
  AttributionReporter reporter;
  reporter.start(config);
  reporter.start(std::nullopt);  // a second start changes nothing
  EXPECT_TRUE(reporter.isConfigured());
  reporter.trackSubsessionStart();
  reporter.trackSubsessionEnd();
  // The end call leaves the start count at one.
  EXPECT_EQ(reporter.subsessionStarts(), 1);
  EXPECT_EQ(
      capture.lines(),
      std::vector<std::string>{"Attribution: started in the production environment, log level 1"});
  // The token passed to make appears in no log line.
  for (const auto& line : capture.lines()) EXPECT_EQ(line.find("abcdefghijkl"), std::string::npos);
}

}  // namespace
}  // namespace platform::outside

TEST(StoreReviewController, RecordsEachRequestInOneLineAndShowsNothing) {
  platform::foundation::LogCapture log;
  // The count persists across calls, so the test measures the change from its value here.
  const int before = platform::outside::StoreReviewController::requestCount();
  platform::outside::StoreReviewController::requestReview();
  platform::outside::StoreReviewController::requestReview();
  EXPECT_EQ(platform::outside::StoreReviewController::requestCount(), before + 2);
  EXPECT_EQ(log.lines(), (std::vector<std::string>(
                             2, "Store review: requested (nothing is shown on this platform)")));
}
