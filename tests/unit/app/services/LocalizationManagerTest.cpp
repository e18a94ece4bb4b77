/*
 * Tests how LocalizationManager downloads translation pages through an HttpClient, picks texts for
 * the device language and falls back to resource strings. ScriptedHttp replays the scripted
 * answers on a background queue and can hold requests back. The fixture's `start` builds a
 * Configuration, creates the manager and runs the simulation until idle. Every page that is not
 * held has therefore arrived before the test's checks. Tests cover the page URLs and headers, the
 * end of paging, failures, the page limit, the 30-second cap and publication on the main thread.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "services/LocalizationManager.h"
#include "support/DataDirTest.h"

namespace sentrova {
namespace {

using platform::foundation::DispatchQueue;
using platform::foundation::Error;
using platform::foundation::HttpClient;
using platform::foundation::HttpRequest;
using platform::foundation::HttpResponse;
using platform::foundation::LogCapture;
using platform::foundation::Simulation;
using Translation = LocalizationManager::Translation;

using Answer = platform::foundation::Result<HttpResponse>;

// Answers each request with the next scripted answer (or an empty page when none are left),
// from a background queue as the real client does.
class ScriptedHttp : public HttpClient {
 public:
  // Answers are used from the front, one per request that is not held.
  std::deque<Answer> answers;
  std::vector<HttpRequest> requests;
  // Set by AServerWithoutAnEmptyPageIsCutOff to make the server never send an empty page.
  bool endless = false;  // every answer is a one-translation page
  // Requests from this one on get no answer until the test sends it through `held`.
  std::size_t holdFrom = SIZE_MAX;
  std::vector<std::function<void(Answer)>> held;

  // Every request is recorded, held ones included. The count is compared after the push: with
  // `holdFrom = 1`, the first request makes the size 1 and is answered, and the second makes it 2
  // and is held.
  void send(HttpRequest request, std::function<void(Answer)> completion) override {
    requests.push_back(request);
    if (requests.size() > holdFrom) {
      held.push_back(std::move(completion));
      return;
    }
    // The default is an empty page, which ends the paging once the scripted answers run out.
    Answer answer = HttpResponse{200, R"({"data":[]})"};
    if (endless) {
      answer = HttpResponse{200, R"({"data":[{"key":"k","language":"en","text":"t"}]})"};
    } else if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    // Completes on a global queue, so the manager itself must move its results to the main queue.
    DispatchQueue::global().async([completion, answer] { completion(answer); });
  }
};

HttpResponse page(std::string body) { return HttpResponse{200, std::move(body)}; }

// Keys missing from the table come back unchanged. "multi" holds a literal backslash-n, so tests
// can see when it becomes a line break.
std::string resource(std::string_view key) {
  static const std::map<std::string, std::string, std::less<>> table{{"greeting", "Hello"},
                                                                     {"multi", "one\\ntwo"}};
  const auto it = table.find(key);
  return it == table.end() ? std::string(key) : it->second;
}

class LocalizationManagerTest : public SimulatedTest {
 protected:
  // `maxPages` is read from the fixture field, so a test must set it before calling `start`.
  std::shared_ptr<LocalizationManager> start(
      std::vector<std::string> languages,
      std::string baseURL = "https://loc.test/api/v2/translations") {
    LocalizationManager::Configuration c;
    c.apiKey = "secret-token";
    c.baseURL = std::move(baseURL);
    c.preferredLanguages = std::move(languages);
    c.http = &http;
    c.resourceString = resource;
    c.maxPages = maxPages;
    auto manager = LocalizationManager::create(std::move(c));
    Simulation::runUntilIdle();
    return manager;
  }
  ScriptedHttp http;
  int maxPages = 200;
};

// "de-DE" reduces to "de". A "de-AT" entry counts for "de", and it wins over the plain "de" entry
// because it comes first in the data. An entry with null text falls back to the resource string.
TEST_F(LocalizationManagerTest, LookupRuleForTheDeviceLanguage) {
  http.answers.push_back(page(R"({"data":[
      {"key":"greeting","language":"en","text":"Hi"},
      {"key":"greeting","language":"de-AT","text":"Servus"},
      {"key":"greeting","language":"de","text":"Hallo"},
      {"key":"lines","language":"de","text":"a\\nb"},
      {"key":"untitled","language":"de","text":null}]})"));
  auto manager = start({"de-DE", "en"});
  ASSERT_TRUE(manager->isLoaded());
  EXPECT_EQ(manager->languageCode(), "de");
  EXPECT_TRUE(manager->hasTranslationsForCurrentLanguage());
  EXPECT_EQ(manager->localized("greeting"), "Servus");  // de with a region counts; first wins
  EXPECT_EQ(manager->localized("lines"), "a\nb");
  EXPECT_EQ(manager->localized("untitled"), "untitled");  // no text: the resource string
  EXPECT_EQ(manager->localized("multi"), "one\ntwo");     // resource string, line breaks made
  EXPECT_EQ(manager->localized("absent"), "absent");
}

// With no "fr" entries, `localized` returns resource strings as they stand, without converting the
// backslash-n. `translations()` still keeps both entries, including the one with no language.
TEST_F(LocalizationManagerTest, WithoutTranslationsForTheLanguageResourcesAreUnchanged) {
  http.answers.push_back(page(R"({"data":[{"key":"greeting","language":"en","text":"Hi"},
      {"key":"greeting","text":"no language"}]})"));
  auto manager = start({"fr-FR"});
  EXPECT_FALSE(manager->hasTranslationsForCurrentLanguage());
  EXPECT_EQ(manager->localized("greeting"), "Hello");
  EXPECT_EQ(manager->localized("multi"), "one\\ntwo");
  EXPECT_EQ(manager->translations().size(), 2u);
}

TEST_F(LocalizationManagerTest, NoPreferredLanguageMeansEnglish) {
  http.answers.push_back(page(R"({"data":[{"key":"greeting","language":"en-GB","text":"Hi"}]})"));
  auto manager = start({});
  EXPECT_EQ(manager->languageCode(), "en");
  EXPECT_EQ(manager->localized("greeting"), "Hi");
}

// Two full pages and then the default empty page make three requests, numbered from page 0. The
// value "1" from the first page stays for "a".
TEST_F(LocalizationManagerTest, PagesUntilTheFirstEmptyOne) {
  http.answers.push_back(page(R"({"data":[{"key":"a","language":"en","text":"1"}]})"));
  http.answers.push_back(page(R"({"data":[{"key":"a","language":"en","text":"2"}]})"));
  auto manager = start({"en"});
  ASSERT_EQ(http.requests.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(http.requests[i].url,
              "https://loc.test/api/v2/translations?page=" + std::to_string(i) + "&size=500");
    EXPECT_EQ(http.requests[i].timeoutSeconds, 5.0);
    ASSERT_EQ(http.requests[i].headers.size(), 1u);
    EXPECT_EQ(http.requests[i].headers[0],
              (std::pair<std::string, std::string>{"X-SimpleLocalize-Token", "secret-token"}));
  }
  EXPECT_TRUE(manager->isLoaded());
  EXPECT_EQ(manager->translations().size(), 2u);
  EXPECT_EQ(manager->localized("a"), "1");
}

TEST_F(LocalizationManagerTest, EmptyFirstPageEndsAfterOneRequest) {
  auto manager = start({"en"});
  EXPECT_EQ(http.requests.size(), 1u);
  EXPECT_TRUE(manager->isLoaded());
}

// The third answer fails in each case. Paging stops after three requests, the entries from pages 0
// and 1 are kept, and exactly one line starting with the case's prefix is logged.
TEST_F(LocalizationManagerTest, FailuresEndTheChainAndKeepWhatWasLoaded) {
  struct Case {
    const char* name;
    Answer failing;
    const char* logged;
  };
  const Case cases[] = {
      {"timeout", Error{"The request timed out."},
       "Error fetching translations: The request timed out."},
      {"failure without a description", Error{}, "Error fetching translations: Unknown error"},
      {"malformed", page("{\"data\": [}"), "Failed to parse translations: "},
      {"wrong type", page(R"({"data":[{"key":5}]})"), "Failed to parse translations: "},
      {"server error page", page("<html>500 Internal Server Error</html>"),
       "Failed to parse translations: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scripted client is a fixture member shared by all cases, so its requests are cleared and
    // its answers are replaced each time.
    Simulation::reset();
    http.requests.clear();
    http.answers = {page(R"({"data":[{"key":"a","language":"en","text":"A"}]})"),
                    page(R"({"data":[{"key":"b","language":"en","text":"B"}]})"), c.failing};
    LogCapture capture;
    auto manager = start({"en"});
    EXPECT_EQ(http.requests.size(), 3u);
    EXPECT_TRUE(manager->isLoaded());
    EXPECT_EQ(manager->localized("a"), "A");
    EXPECT_EQ(manager->localized("b"), "B");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].rfind(c.logged, 0), 0u) << capture.lines()[0];
  }
}

// An empty base address or a non-HTTP scheme sends no request and marks the manager loaded at
// once.
TEST_F(LocalizationManagerTest, NoOrABadAddressLoadsAtOnceWithOneLine) {
  struct Case {
    std::string baseURL;
    std::string logged;
  };
  const Case cases[] = {
      {"", "No translation service is configured: the application's own texts are used."},
      {"ftp://loc.test/api/v2/translations", "Invalid URL"},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    auto manager = start({"en"}, c.baseURL);
    Simulation::advance(60);  // past the download's time cap: still one line
    EXPECT_TRUE(http.requests.empty());
    EXPECT_TRUE(manager->isLoaded());
    EXPECT_EQ(capture.lines(), std::vector<std::string>{c.logged});
    EXPECT_EQ(manager->localized("greeting"), "Hello");
  }
}

// Each endless page adds one entry with the same key. With the cap at 7 there are 7 requests and 7
// stored entries, so repeated keys are kept.
TEST_F(LocalizationManagerTest, AServerWithoutAnEmptyPageIsCutOff) {
  http.endless = true;
  maxPages = 7;
  LogCapture capture;
  auto manager = start({"en"});
  EXPECT_EQ(http.requests.size(), 7u);
  EXPECT_TRUE(manager->isLoaded());
  EXPECT_EQ(manager->translations().size(), 7u);
  EXPECT_TRUE(capture.contains("Translations download stopped after 7 pages"));
}

// The cap counts from the start. The held second request carries the same 30-second deadline, and
// the manager is loaded with page 0 once the cap passes.
TEST_F(LocalizationManagerTest, ThirtySecondsAfterTheStartItIsLoadedWithWhatHasArrived) {
  http.answers.push_back(page(R"({"data":[{"key":"a","language":"en","text":"A"}]})"));
  http.holdFrom = 1;  // the second page never comes
  LogCapture capture;
  auto manager = start({"en"});
  std::vector<bool> seen;
  // This publisher sends its current value on subscription, which is why `seen` begins with false.
  auto subscription = manager->isLoadedPublisher().sink([&](const bool& v) { seen.push_back(v); });
  ASSERT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(http.requests[1].deadlineSeconds, 30.0);  // the page in flight ends by then too
  Simulation::advance(29.9);
  EXPECT_FALSE(manager->isLoaded());
  Simulation::advance(0.2);
  EXPECT_TRUE(manager->isLoaded());
  EXPECT_EQ(manager->localized("a"), "A");
  EXPECT_TRUE(capture.contains("Translations download stopped after 30.0 s with 1 translations"));

  // The page in flight arrives late: dropped, and nothing more is asked or raised.
  ASSERT_EQ(http.held.size(), 1u);
  // Delivers the held page after the cap; its "late" text must not replace "A".
  http.held[0](page(R"({"data":[{"key":"a","language":"en","text":"late"}]})"));
  Simulation::runUntilIdle();
  EXPECT_EQ(manager->localized("a"), "A");
  EXPECT_EQ(http.requests.size(), 2u);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// Every line, the error line included, is checked for the API key text.
TEST_F(LocalizationManagerTest, TheTokenIsNeverLogged) {
  http.answers.push_back(Error{"Could not resolve host"});
  LogCapture capture;
  auto manager = start({"en"});
  for (const auto& line : capture.lines()) EXPECT_EQ(line.find("secret-token"), std::string::npos);
}

// Builds its own configuration with no API key. It subscribes before running the simulation, so
// both the initial false and the later true are captured.
TEST_F(LocalizationManagerTest, IsLoadedChangesOnTheMainThread) {
  LocalizationManager::Configuration c;
  c.baseURL = "https://loc.test/api/v2/translations";
  c.http = &http;
  c.resourceString = resource;
  auto manager = LocalizationManager::create(std::move(c));
  std::vector<std::pair<bool, bool>> seen;  // value, on main
  auto subscription = manager->isLoadedPublisher().sink(
      [&](const bool& v) { seen.emplace_back(v, DispatchQueue::main().isCurrent()); });
  Simulation::runUntilIdle();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].first);  // the current value on subscription
  EXPECT_EQ(seen[1], (std::pair<bool, bool>{true, true}));
}

// Unknown members are ignored, and a missing or null language or namespace decodes as empty.
TEST(TranslationResponse, WireFormat) {
  std::string error;
  auto one = LocalizationManager::TranslationResponse::decode(
      R"({"data":[{"key":"a","text":"b","extra":[1,2],"namespace":null}],"meta":1})", &error);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->data.size(), 1u);
  EXPECT_EQ(one->data[0].key, "a");
  EXPECT_EQ(one->data[0].text, "b");
  EXPECT_FALSE(one->data[0].language);
  EXPECT_FALSE(one->data[0].namespace_);

  // A missing or non-array data member, a non-object entry, a member of the wrong type, a
  // non-object document and empty text each fail with an error message.
  const char* unreadable[] = {R"({})",
                              R"({"data":{}})",
                              R"({"data":null})",
                              R"({"data":[1]})",
                              R"({"data":[{"language":true}]})",
                              R"({"data":[{"reviewStatus":{}}]})",
                              R"([])",
                              ""};
  for (const char* body : unreadable) {
    error.clear();
    EXPECT_FALSE(LocalizationManager::TranslationResponse::decode(body, &error)) << body;
    EXPECT_FALSE(error.empty()) << body;
  }
  // A number out of range refuses the whole page, even in a member nobody reads.
  EXPECT_FALSE(LocalizationManager::TranslationResponse::decode(
      R"({"data":[{"key":"a","text":"b"}],"meta":{"total":1e400}})", &error));
  EXPECT_EQ(error, "The data is holding a number out of range.");
}

}  // namespace
}  // namespace sentrova
