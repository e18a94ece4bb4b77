// The application as a person meets it, in one run each:
// - launch to the splash screen's first frame: the program itself, headless, given a script that
//   takes a screenshot at once, against the same program given a script that quits at once (the
//   process start and the start-up services alone); medians of several launches, and the ratio;
// - launch to a usable tab bar on a later launch (the onboarding stored as shown): the program
//   past its splash screen to the tab bar's first frame, against the goal of 150 ms and against
//   the launch that quits at once;
// - the first frame of the alarm screen and of the find screen, and the first visit of the find
//   tab (building the screen, its layout and its first drawing), each in a fresh process where
//   only the splash screen has been drawn before (no picture, text or shadow of the tab bar's
//   screens cached), beside the same drawn again (warm), against the goal of two frames (33 ms);
// - beside each of these wall times, the processor time it took (the program's, or the drawing
//   thread's): on a shared machine the wall time also holds the waits for a processor;
// - the first choice of each tab (building the screen, its layout and its first drawing) against
//   choosing a tab already built, in frames of 1/60 s.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchChild.h"
#include "bench/BenchTiming.h"
#include "bench/LaunchedApp.h"
#include "platform/foundation/UserDefaults.h"
#include "services/Defaults.h"

namespace fs = std::filesystem;
using namespace sentrova;

namespace {

constexpr double kFrameMillis = 1000.0 / 60;
constexpr double kLaunchGoalMillis = 150;
constexpr double kFirstFrameGoalMillis = 33;

fs::path benchFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "sentrova-app-bench-XXXXXX");
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

// Runs the program headless on `script` with a fresh data folder (holding the settings of a
// later launch when `onboarded`); its wall time and the processor time it used, in ms.
Took launchMillis(const std::string& script, int run, bool onboarded = false) {
  const fs::path file = benchFolder() / ("script-" + std::to_string(run) + ".txt");
  std::ofstream(file) << script;
  const fs::path data = benchFolder() / ("data-" + std::to_string(run));
  if (onboarded) {
    fs::create_directories(data / "config");
    std::ofstream(data / "config" / "settings.json") << platform::foundation::UserDefaults::encode(
        {{std::string(Defaults::rawValue(Defaults::Key::onboardingWasShowen)), true}});
  }
  Took took;
  const auto start = std::chrono::steady_clock::now();
  const int status =
      runQuietly({SENTROVA_EXECUTABLE, "--headless", "--script", file.string(), "--data-dir",
                  data.string(), "--screenshots", (benchFolder() / "shots").string()},
                 &took.cpuMs);
  took.wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (status < 0) std::abort();
  fs::remove_all(data);
  return took;
}

// Launches on `script` and launches that quit at once, in turn: the medians of each, in ms, of
// the wall time and of the processor time the program used.
struct Launches {
  double scripted = 0, quitAtOnce = 0;
  double scriptedCpu = 0, quitAtOnceCpu = 0;
};
Launches launchesAgainstQuitting(const std::string& script, bool onboarded, int& run) {
  constexpr int kLaunches = 9;
  std::vector<double> scripted, quit, scriptedCpu, quitCpu;
  for (int i = 0; i < kLaunches; ++i) {
    const Took q = launchMillis("quit\n", run++, onboarded);
    const Took s = launchMillis(script, run++, onboarded);
    quit.push_back(q.wallMs);
    quitCpu.push_back(q.cpuMs);
    scripted.push_back(s.wallMs);
    scriptedCpu.push_back(s.cpuMs);
  }
  return {medianOf(scripted), medianOf(quit), medianOf(scriptedCpu), medianOf(quitCpu)};
}

void BM_LaunchToSplashFirstFrame(benchmark::State& state) {
  Launches launches;
  int run = 0;
  for (auto _ : state) launches = launchesAgainstQuitting("screenshot first\nquit\n", false, run);
  state.counters["first_frame_ms"] = launches.scripted;
  state.counters["quit_at_once_ms"] = launches.quitAtOnce;
  state.counters["ratio"] = launches.scripted / launches.quitAtOnce;
}
BENCHMARK(BM_LaunchToSplashFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The splash screen leaves after 1.5 s of its own clock and the tab bar fades in over it: 3 s of
// the simulated clock later the tab bar takes touches, and its frame is drawn.
void BM_LaunchToUsableTabBar(benchmark::State& state) {
  Launches launches;
  int run = 1000;
  for (auto _ : state) launches = launchesAgainstQuitting("wait 3\ndraw\nquit\n", true, run);
  state.counters["tab_bar_ms"] = launches.scripted;
  state.counters["quit_at_once_ms"] = launches.quitAtOnce;
  state.counters["tab_bar_cpu_ms"] = launches.scriptedCpu;
  state.counters["quit_at_once_cpu_ms"] = launches.quitAtOnceCpu;
  state.counters["ratio_to_quit"] = launches.scripted / launches.quitAtOnce;
  state.counters["ratio_to_goal_150ms"] = launches.scripted / kLaunchGoalMillis;
}
BENCHMARK(BM_LaunchToUsableTabBar)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- first frames in a fresh process ---------------------------------------------------------

// The simulated application in a data folder of its own, removed when the child ends.
struct FreshApp {
  fs::path data;
  std::unique_ptr<LaunchedApp> app;
  FreshApp() {
    std::string pattern = (fs::temp_directory_path() / "sentrova-cold-XXXXXX");
    if (!::mkdtemp(pattern.data())) std::abort();
    data = pattern;
    useSimulatedApplication(data);
    app = std::make_unique<LaunchedApp>(false);
    platform::foundation::Simulation::runUntilIdle();
    app->window->layoutIfNeeded();
  }
  ~FreshApp() {
    app.reset();
    std::error_code ignored;
    fs::remove_all(data, ignored);
  }
  Took draw() {
    return timeOnce([&] { app->renderer.render(app->window->layer(), true); });
  }
};

Figures coldAndWarm(const Took& cold, const Took& warm) {
  return Figures{{"cold_ms", cold.wallMs}, {"cold_cpu_ms", cold.cpuMs}, {"warm_ms", warm.wallMs}};
}

const BenchChild alarmFirstFrame("alarm-first-frame", [] {
  FreshApp fresh;
  const Took cold = fresh.draw();
  return coldAndWarm(cold, fresh.draw());
});

const BenchChild findFirstFrame("find-first-frame", [] {
  FreshApp fresh;
  fresh.app->tabBar->selectTab(TabBarViewModel::ViewType::find);
  platform::foundation::Simulation::runUntilIdle();
  fresh.app->window->layoutIfNeeded();
  const Took cold = fresh.draw();
  return coldAndWarm(cold, fresh.draw());
});

// One tab chosen and drawn; its wall time and this thread's processor time in ms.
Took choose(LaunchedApp& app, TabBarViewModel::ViewType type) {
  return timeOnce([&] {
    app.tabBar->selectTab(type);
    app.frame();
  });
}

// The alarm screen drawn, then the find tab chosen for the first time, and again.
const BenchChild findFirstVisit("find-first-visit", [] {
  using T = TabBarViewModel::ViewType;
  FreshApp fresh;
  fresh.app->frame();
  const Took cold = choose(*fresh.app, T::find);
  choose(*fresh.app, T::main);
  return coldAndWarm(cold, choose(*fresh.app, T::find));
});

void BM_ColdFirstFrames(benchmark::State& state) {
  constexpr int kRounds = 7;
  const char* names[] = {"alarm-first-frame", "find-first-frame", "find-first-visit"};
  const char* labels[] = {"alarm_first_frame", "find_first_frame", "find_first_visit"};
  std::vector<double> cold[3], coldCpu[3], warm[3];
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (int i = 0; i < 3; ++i) {
        auto figures = runBenchChild(names[i]);
        cold[i].push_back(figures.at("cold_ms"));
        coldCpu[i].push_back(figures.at("cold_cpu_ms"));
        warm[i].push_back(figures.at("warm_ms"));
      }
    }
  }
  for (int i = 0; i < 3; ++i) {
    const std::string name = labels[i];
    const double c = medianOf(cold[i]), w = medianOf(warm[i]);
    state.counters[name + "_cold_ms"] = c;
    state.counters[name + "_cold_cpu_ms"] = medianOf(coldCpu[i]);
    state.counters[name + "_warm_ms"] = w;
    state.counters[name + "_cold_to_goal_33ms"] = c / kFirstFrameGoalMillis;
  }
}
BENCHMARK(BM_ColdFirstFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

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
        first[i].push_back(choose(launched, tabs[i]).wallMs);
        choose(launched, T::main);
      }
      for (int i = 0; i < 3; ++i) {
        again[i].push_back(choose(launched, tabs[i]).wallMs);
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
