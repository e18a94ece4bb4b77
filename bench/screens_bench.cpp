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
#include "platform/ui/Application.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"
#include "screens/history/HistoryViewController.h"
#include "screens/settings/SettingsViewController.h"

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

// The application's one window, its root a container around the screen (title bars read the
// first window's safe area).
class Scene : public ui::SceneDelegateProtocol {
 public:
  explicit Scene(std::shared_ptr<ui::ViewController> root) : root_(std::move(root)) {}
  void sceneWillConnect(ui::Scene& scene, ui::SceneSession&,
                        const ui::ConnectionOptions&) override {
    auto* windowScene = dynamic_cast<ui::WindowScene*>(&scene);
    if (!windowScene) return;
    window_ = std::make_shared<ui::Window>(
        std::static_pointer_cast<ui::WindowScene>(windowScene->shared_from_this()));
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
  }

 private:
  std::shared_ptr<ui::ViewController> root_;
  std::shared_ptr<ui::Window> window_;
};

// A window showing the screen in a container, and a renderer for it at pixel scale 2.
struct Shown {
  std::shared_ptr<ui::Window> window;
  platform::ui::Renderer renderer{ui::DeviceProfile::phone().screenSize, 2};
  explicit Shown(std::shared_ptr<ui::ViewController> screen) {
    auto nc = std::make_shared<PresentableNavigationController>(screen);
    std::shared_ptr<ui::ViewController> root =
        std::make_shared<ContainerViewController>(screen, nc);
    auto& app = ui::Application::shared();
    app.reset();
    app.registerSceneConfiguration("Default Configuration",
                                   [root] { return std::make_shared<Scene>(root); });
    window = app.launch(nullptr);
    frame();
  }
  void frame() {
    pf::Simulation::runUntilIdle();
    window->layoutIfNeeded();
    renderer.render(window->layer(), true);
  }
};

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
  state.counters["event_us"] = event / 1000;
  state.counters["redraw_only_us"] = redraw / 1000;
  state.counters["frame_share"] = event / 1000 / kFrameMicros;
  state.counters["ratio"] = event / redraw;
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
  state.counters["delete_us"] = remove / 1000;
  state.counters["redraw_only_us"] = redraw / 1000;
  state.counters["frame_share"] = remove / 1000 / kFrameMicros;
  state.counters["ratio"] = remove / redraw;
}
BENCHMARK(BM_HistoryDeleteOneOfThousand)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
