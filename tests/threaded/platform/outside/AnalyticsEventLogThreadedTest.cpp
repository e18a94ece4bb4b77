/*
 * Has three threads each report 200 events padded with 300 characters through one JSON-lines
 * reporter, then reads the file back and requires each line to parse as JSON and 600 lines in all.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/outside/JsonLinesAnalyticsReporter.h"
#include "support/TempDir.h"

namespace platform::outside {
namespace {

TEST(JsonLinesAnalyticsReporterThreaded, ConcurrentReportsNeverInterleave) {
  TempDir dir;
  JsonLinesAnalyticsReporter reporter(dir.path() / "events.jsonl");
  reporter.activate("key");
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&reporter, t] {
      for (int i = 0; i < 200; ++i) {
        reporter.report("event_" + std::to_string(t),
                        nlohmann::json{{"i", i}, {"padding", std::string(300, 'x')}});
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::ifstream in(reporter.file());
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    // Passing false turns parse errors into a discarded value instead of an exception, so a
    // spliced line fails the assertion and is printed.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << line;
    ++count;
  }
  EXPECT_EQ(count, 600);
}

}  // namespace
}  // namespace platform::outside
