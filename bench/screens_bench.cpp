// Main-thread cost of two user actions on the tab screens, against the 16.7 ms of one frame at
// 60 frames a second, in one run:
// - one value event of the settings screen's sensitivity slider while it is dragged: the store
//   write and its durable synchronise, then the layout and the redraw of the screen;
// - deleting one entry of a history of 1,000: the store write and synchronise, the reload of
//   the list, then the layout and the redraw.
// Each is also set against the redraw alone (layout and render of the same screen, unchanged
// content), the baseline of the same run.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "navigation/ContainerViewController.h"
#include "navigation/PresentableNavigationController.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "screens/history/HistoryViewController.h"
#include "screens/settings/SettingsViewController.h"
#include "tests/support/RootScene.h"

namespace pf = platform::foundation;
namespace ui = platform::ui;
using namespace sentrova;

namespace {

constexpr double kFrameMicros = 1e6 / 60;

void useBenchFolder() {
  static const bool done = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "sentrova-bench-XXXXXX");
    if (!::mkdtemp(pattern.data())) std::abort();
    pf::Paths::setDataDir(pattern);
    pf::Runtime::use(pf::RuntimeKind::simulated);
    platform::gfx::registerResourceFonts();
    return true;
  }();
  (void)done;
  pf::UserDefaults::resetStandard();
}

// A window showing the screen in a container, and a renderer for it at pixel scale 2.
struct Shown {
  std::shared_ptr<ui::Window> window;
  platform::ui::Renderer renderer{ui::DeviceProfile::phone().screenSize, 2};
  explicit Shown(std::shared_ptr<ui::ViewController> screen) {
    auto nc = std::make_shared<PresentableNavigationController>(screen);
    std::shared_ptr<ui::ViewController> root =
        std::make_shared<ContainerViewController>(screen, nc);
    window = launchWithRoot(root);
    frame();
  }
  void frame() {
    pf::Simulation::runUntilIdle();
    window->layoutIfNeeded();
    renderer.render(window->layer(), true);
  }
};

// The action's cost, its share of one frame, and its ratio to the redraw alone.
void report(benchmark::State& state, const char* name, double actionNanos, double redrawNanos) {
  state.counters[name] = actionNanos / 1000;
  state.counters["redraw_only_us"] = redrawNanos / 1000;
  state.counters["frame_share"] = actionNanos / 1000 / kFrameMicros;
  state.counters["ratio"] = actionNanos / redrawNanos;
}

void BM_SettingsSliderValueEvent(benchmark::State& state) {
  useBenchFolder();
  auto screen = makeScreen<SettingsViewController>(std::make_shared<SettingsViewModel>());
  Shown shown(screen);
  auto& slider = screen->sensitivitySliderView();
  constexpr int kCalls = 200;
  double event = 0, redraw = 0;
  int step = 0;
  for (auto _ : state) {
    event = nanosPerCall(kCalls, [&] {
      slider.setValue(static_cast<float>((step++ % 100) / 100.0));
      slider.sendActions(ui::ControlEvent::valueChanged);
      shown.frame();
    });
    redraw = nanosPerCall(kCalls, [&] {
      slider.setNeedsDisplay();
      shown.frame();
    });
  }
  report(state, "event_us", event, redraw);
}
BENCHMARK(BM_SettingsSliderValueEvent)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_HistoryDeleteOneOfThousand(benchmark::State& state) {
  useBenchFolder();
  std::vector<pf::Date> dates;
  for (int i = 0; i < 1000; ++i) dates.push_back(pf::Date{800000000.0 + i * 61.5});
  Defaults().set(dates, Defaults::Key::history);
  auto screen = makeScreen<HistoryViewController>(std::make_shared<HistoryViewModel>());
  Shown shown(screen);
  constexpr int kCalls = 50;
  double remove = 0, redraw = 0;
  for (auto _ : state) {
    remove = nanosPerCall(kCalls, [&] {
      auto stored = Defaults().get<std::vector<pf::Date>>(Defaults::Key::history);
      screen->deleteEntry(stored->at(stored->size() / 2));
      shown.frame();
    });
    Defaults().set(dates, Defaults::Key::history);  // back to 1,000 for the next round
    screen->reloadHistory();
    redraw = nanosPerCall(kCalls, [&] {
      screen->view().setNeedsDisplay();
      screen->tableView().setNeedsLayout();
      shown.frame();
    });
  }
  report(state, "delete_us", remove, redraw);
}
BENCHMARK(BM_HistoryDeleteOneOfThousand)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
