// The application as a person meets it, in one run each:
// - launch to the splash screen's first frame: the program itself, headless, given a script that
//   takes a screenshot at once, against the same program given a script that quits at once (the
//   process start and the start-up services alone); medians of several launches, and the ratio;
// - the first choice of each tab (building the screen, its layout and its first drawing) against
//   choosing a tab already built, in frames of 1/60 s.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/LaunchedApp.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace sentrova;

namespace {

constexpr double kFrameMillis = 1000.0 / 60;

fs::path benchFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "sentrova-app-bench-XXXXXX");
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

// Runs the program headless on `script` with a fresh data folder; the wall time in ms.
double launchMillis(const std::string& script, int run) {
  const fs::path file = benchFolder() / ("script-" + std::to_string(run) + ".txt");
  std::ofstream(file) << script;
  const fs::path data = benchFolder() / ("data-" + std::to_string(run));
  std::vector<std::string> args{
      SENTROVA_EXECUTABLE, "--headless",  "--script",      file.string(),
      "--data-dir",        data.string(), "--screenshots", (benchFolder() / "shots").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  ::waitpid(pid, &status, 0);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);
  fs::remove_all(data);
  return took.count();
}

void BM_LaunchToSplashFirstFrame(benchmark::State& state) {
  constexpr int kLaunches = 9;
  double firstFrame = 0, quitAtOnce = 0;
  int run = 0;
  for (auto _ : state) {
    std::vector<double> frame, quit;
    for (int i = 0; i < kLaunches; ++i) {
      quit.push_back(launchMillis("quit\n", run++));
      frame.push_back(launchMillis("screenshot first\nquit\n", run++));
    }
    firstFrame = medianOf(frame);
    quitAtOnce = medianOf(quit);
  }
  state.counters["first_frame_ms"] = firstFrame;
  state.counters["quit_at_once_ms"] = quitAtOnce;
  state.counters["ratio"] = firstFrame / quitAtOnce;
}
BENCHMARK(BM_LaunchToSplashFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// One tab chosen and drawn; its wall time in ms.
double choose(LaunchedApp& app, TabBarViewModel::ViewType type) {
  return nanosPerCall(1,
                      [&] {
                        app.tabBar->selectTab(type);
                        app.frame();
                      }) /
         1e6;
}

void BM_TabFirstChoiceAgainstAChoiceOfABuiltTab(benchmark::State& state) {
  useSimulatedApplication(benchFolder() / "inprocess");
  using T = TabBarViewModel::ViewType;
  constexpr int kRounds = 5;
  std::vector<double> first[3], again[3];
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      LaunchedApp launched;  // a fresh tab bar: only the alarm screen is built
      const T tabs[] = {T::history, T::find, T::settings};
      for (int i = 0; i < 3; ++i) {
        first[i].push_back(choose(launched, tabs[i]));
        choose(launched, T::main);
      }
      for (int i = 0; i < 3; ++i) {
        again[i].push_back(choose(launched, tabs[i]));
        choose(launched, T::main);
      }
    }
  }
  const char* names[] = {"history", "find", "settings"};
  for (int i = 0; i < 3; ++i) {
    const double f = medianOf(first[i]), a = medianOf(again[i]);
    state.counters[std::string(names[i]) + "_first_frames"] = f / kFrameMillis;
    state.counters[std::string(names[i]) + "_again_frames"] = a / kFrameMillis;
    state.counters[std::string(names[i]) + "_ratio"] = f / a;
  }
}
BENCHMARK(BM_TabFirstChoiceAgainstAChoiceOfABuiltTab)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
