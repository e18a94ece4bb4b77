// Main-thread cost of one frame of the question flow's page slide (two question pages with their
// pictures moving across the phone's screen at pixel scale 2), against the 16.7 ms of one frame
// at 60 frames a second, and against the redraw of the same screen standing still in the same
// run (the baseline).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchTiming.h"
#include "navigation/ContainerViewController.h"
#include "navigation/PresentableNavigationController.h"
#include "onboarding/OnboardingViewController.h"
#include "onboarding/Validatable.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/RootScene.h"

namespace pf = platform::foundation;
namespace ui = platform::ui;
using namespace sentrova;

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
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

void BM_QuestionFlowSlideFrame(benchmark::State& state) {
  useBenchFolder();
  ui::DeviceProfile::setCurrent(ui::DeviceProfile::phone());
  auto flow = makeScreen<OnboardingViewController>(
      std::make_shared<OnboardingViewModel>(OnboardingViewModel::ViewType::oneTwo));
  auto nc = std::make_shared<PresentableNavigationController>(flow);
  auto window = launchWithRoot(std::make_shared<ContainerViewController>(flow, nc));
  ui::Renderer renderer(ui::DeviceProfile::phone().screenSize, 2);
  auto frame = [&] {
    window->layoutIfNeeded();
    renderer.render(window->layer(), true);
  };
  frame();
  // From the first question on, each slide moves one question page out and the next one in.
  flow->continueButtonTapped();
  pf::Simulation::advance(1);
  const auto slideFrames = static_cast<int>(ui::PageViewController::kSlideDuration / kFrameSeconds);
  double slide = 0, still = 0;
  int frames = 0;
  for (auto _ : state) {
    if (flow->currentIndex + 1 >= static_cast<int>(flow->viewControllers().size())) break;
    dynamic_cast<Validatable&>(
        *flow->viewControllers()[static_cast<std::size_t>(flow->currentIndex)])
        .isValid = true;
    flow->continueButtonTapped();
    slide += nanosPerCall(slideFrames, [&] {
      pf::Simulation::advance(kFrameSeconds);
      frame();
    });
    pf::Simulation::advance(1);
    still += nanosPerCall(slideFrames, [&] {
      flow->view().setNeedsDisplay();
      frame();
    });
    ++frames;
  }
  if (frames == 0) return;
  slide /= frames;
  still /= frames;
  state.counters["slide_frame_us"] = slide / 1000;
  state.counters["still_frame_us"] = still / 1000;
  state.counters["frame_share"] = slide / 1000 / kFrameMicros;
  state.counters["ratio"] = slide / still;
}
BENCHMARK(BM_QuestionFlowSlideFrame)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
