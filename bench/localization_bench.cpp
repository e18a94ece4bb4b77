// Text lookup: LocalizationManager::localized over a realistic table (3,000 translations in
// three languages, the device language's 1,000 among them) against a plain map lookup of the
// same keys, in the same run. Figure: "ratio" = localized time / map time per lookup.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Runtime.h"
#include "services/LocalizationManager.h"

namespace {

using platform::foundation::DispatchQueue;
using platform::foundation::HttpClient;
using platform::foundation::HttpRequest;
using platform::foundation::HttpResponse;

// Keys per language; the served page holds this many for each of the three languages, 3,000
// entries.
constexpr int kKeys = 1000;
const char* const kLanguages[] = {"en", "de", "fr"};

// Distinct for every `i`, since `i` itself ends the key; `i` = 40 gives "screen_3_text_40".
std::string keyOf(int i) {
  return "screen_" + std::to_string(i % 37) + "_text_" + std::to_string(i);
}

// Serves the whole table as one page, then an empty page.
class TableServer : public HttpClient {
 public:
  // A URL containing "page=0" gets the full table and any other URL an empty `data` array; the
  // reply is handed over on the global queue, never inside `send`.
  void send(HttpRequest request,
            std::function<void(platform::foundation::Result<HttpResponse>)> completion) override {
    HttpResponse r;
    r.statusCode = 200;
    if (request.url.find("page=0") != std::string::npos) {
      nlohmann::json data = nlohmann::json::array();
      for (const char* language : kLanguages) {
        for (int i = 0; i < kKeys; ++i) {
          data.push_back({{"key", keyOf(i)},
                          {"language", language},
                          {"namespace", "app"},
                          {"text", std::string(language) + " text number " + std::to_string(i)},
                          {"reviewStatus", "REVIEWED"}});
        }
      }
      r.body = nlohmann::json{{"data", data}}.dump();
    } else {
      r.body = R"({"data":[]})";
    }
    DispatchQueue::global().async([completion, r] { completion(r); });
  }
};

struct Fixture {
  std::shared_ptr<sentrova::LocalizationManager> manager;
  std::map<std::string, std::string, std::less<>> plain;
  std::vector<std::string> lookups;

  Fixture() {
    // The simulated runtime is what lets `runUntilIdle` below drain the fetch.
    platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
    // Static, because the manager keeps only its address in `c.http`.
    static TableServer server;
    sentrova::LocalizationManager::Configuration c;
    c.baseURL = "https://translations.invalid/api/v2/translations";
    // French is the language the plain map is filled with, so both benchmarks return the same
    // texts.
    c.preferredLanguages = {"fr-FR"};
    c.http = &server;
    c.resourceString = [](std::string_view key) { return std::string(key); };
    manager = sentrova::LocalizationManager::create(std::move(c));
    // Runs queued work until none is left, so the table's page has arrived before any lookup.
    platform::foundation::Simulation::runUntilIdle();
    for (int i = 0; i < kKeys; ++i) plain[keyOf(i)] = "fr text number " + std::to_string(i);
    // A fixed seed gives the same 4,096 keys, repeats included, in every run.
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i) lookups.push_back(keyOf(static_cast<int>(random() % kKeys)));
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Written by `BM_PlainMapLookup`, which is registered first, and read by `BM_Localized` for its
// ratio; while still 0 the ratio is left out.
double mapNanoseconds = 0;
double localizedNanoseconds = 0;

template <class Lookup>
double run(benchmark::State& state, Lookup lookup) {
  const auto& keys = fixture().lookups;
  std::size_t i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // 4096 is a power of two, so the mask wraps the index: `i` = 4097 reads `keys[1]`.
    benchmark::DoNotOptimize(lookup(keys[i++ & 4095]));
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(state.iterations());
  return std::chrono::duration<double, std::nano>(elapsed).count() /
         static_cast<double>(state.iterations());
}

void BM_PlainMapLookup(benchmark::State& state) {
  const auto& plain = fixture().plain;
  // Every lookup key was made by `keyOf` over 0 to 999, the same keys as in `plain`, so `find`
  // always hits.
  mapNanoseconds = run(state, [&](const std::string& key) { return plain.find(key)->second; });
}

void BM_Localized(benchmark::State& state) {
  const auto& manager = *fixture().manager;
  localizedNanoseconds = run(state, [&](const std::string& key) { return manager.localized(key); });
  if (mapNanoseconds > 0) state.counters["ratio"] = localizedNanoseconds / mapNanoseconds;
  // From the per-lookup time: 50 ns gives 20 million a second.
  state.counters["lookups_per_second"] = 1e9 / localizedNanoseconds;
}

BENCHMARK(BM_PlainMapLookup);
BENCHMARK(BM_Localized);

}  // namespace
