// Cost of the settings store against the simplest code doing the same work, in one run:
// - a typed read of "sensitivity" through Defaults (what motion detection does for every
//   sample) against a mutex-guarded map of floats;
// - a durable synchronise of a typical store (temporary file, fsync, rename, fsync of the
//   folder) against overwriting the file in place with one fsync.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "bench/BenchTiming.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "services/Defaults.h"

namespace pf = platform::foundation;
using Key = sentrova::Defaults::Key;

namespace {

// Creates a unique scratch folder under the temp directory on the first call only, aborting if
// mkdtemp fails, and makes it the data directory; each later call returns the same path without
// touching the data directory again.
std::filesystem::path benchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "sentrova-bench-XXXXXX");
    if (!::mkdtemp(pattern.data())) std::abort();
    pf::Paths::setDataDir(pattern);
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void fillTypicalStore(pf::UserDefaults& store) {
  std::vector<pf::Date> history;
  // 200 dates an hour and half a second apart: the last is 800000000 + 199 × 3600.5 = 800716499.5.
  for (int i = 0; i < 200; ++i) history.push_back(pf::Date{800000000.0 + i * 3600.5});
  store.set("history", history);
  store.set("sensitivity", 0.7f);
  store.set("findSensitivity", 0.4f);
  store.set("activatedByMode", pf::dataFromString(R"({"motionDetect":{}})"));
  store.set("sound", pf::dataFromString(R"({"dogBarking":{}})"));
  for (const char* flag : {"firstOpen", "onboardingWasShowen", "swipeTipShowed"})
    store.set(flag, true);
}

void BM_SensitivityRead(benchmark::State& state) {
  // Runs first so the data directory is set before the standard store is reset and filled.
  benchFolder();
  sentrova::Defaults defaults;
  pf::UserDefaults::resetStandard();
  fillTypicalStore(pf::UserDefaults::standard());
  std::mutex mutex;
  std::map<std::string, float> plain{{"sensitivity", 0.7f}, {"findSensitivity", 0.4f}};
  constexpr int kCalls = 100000;
  double store = 0, baseline = 0;
  for (auto _ : state) {
    store = nanosPerCall(kCalls,
                         [&] { benchmark::DoNotOptimize(defaults.get<float>(Key::sensitivity)); });
    // The baseline pays for a lock and a fresh key string on each call, so the ratio measures what
    // Defaults adds beyond a locked lookup by name.
    baseline = nanosPerCall(kCalls, [&] {
      std::lock_guard lock(mutex);
      benchmark::DoNotOptimize(plain.find(std::string("sensitivity"))->second);
    });
  }
  state.counters["store_ns"] = store;
  state.counters["baseline_ns"] = baseline;
  state.counters["ratio"] = store / baseline;
}
BENCHMARK(BM_SensitivityRead)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Synchronize(benchmark::State& state) {
  const auto file = benchFolder() / "sync-bench.json";
  pf::UserDefaults store(file);
  fillTypicalStore(store);
  // The first synchronise writes the file; its bytes are then read back so the plain overwrite
  // below writes exactly the same text.
  if (!store.synchronize()) std::abort();
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr int kCalls = 50;
  double ours = 0, baseline = 0;
  int n = 0;
  for (auto _ : state) {
    ours = nanosPerCall(kCalls, [&] {
      // A new count each call gives every synchronise a changed store to write.
      store.set("count", std::int64_t{++n});
      if (!store.synchronize()) std::abort();
    });
    baseline = nanosPerCall(kCalls, [&] {
      // O_TRUNC overwrites in place with a single fsync: no temporary file, rename or folder
      // fsync, which is the difference the ratio shows.
      const int fd =
          ::open((benchFolder() / "plain.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (::write(fd, text.data(), text.size()) < 0 || ::fsync(fd) != 0) std::abort();
      ::close(fd);
    });
  }
  // Per-call nanoseconds become microseconds; a ratio above 1 means the durable synchronise is
  // slower than the plain overwrite.
  state.counters["store_us"] = ours / 1000;
  state.counters["baseline_us"] = baseline / 1000;
  state.counters["ratio"] = ours / baseline;
}
BENCHMARK(BM_Synchronize)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
