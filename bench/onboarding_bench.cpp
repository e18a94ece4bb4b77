// Main-thread cost of one frame of the question flow's page slide (two question pages with their
// pictures moving across the phone's screen at pixel scale 2), against the 16.7 ms of one frame
// at 60 frames a second, and against the redraw of the same screen standing still in the same
// run (the baseline). And the frames per second a finger swipe between two pages of the
// introduction with videos reaches on the tablet at pixel scale 2, against 60.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/MemoryClip.h"
#include "navigation/ContainerViewController.h"
#include "navigation/PresentableNavigationController.h"
#include "onboarding/OnboardingStandartAnimatedViewController.h"
#include "onboarding/OnboardingViewController.h"
#include "onboarding/Validatable.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/host/Stage.h"
#include "platform/media/VideoPlayer.h"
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

// Each iteration is one swipe, alternately to the second page and back to the first: a finger
// across the tablet's screen in 0.5 s, let go, and the page settling, one frame each 1/60 s of
// the virtual clock: the finger's move, layout and drawing at scale 2 (the host's work per
// frame), timed. The clips are decoded once beforehand, so the player's queue, which runs on
// its own thread in the program, costs nothing here; what is timed is the main thread's.
void BM_VideoPageSwipeFrames(benchmark::State& state) {
  useBenchFolder();
  const auto tablet = ui::DeviceProfile::tablet();
  ui::DeviceProfile::setCurrent(tablet);
  std::map<std::filesystem::path, std::shared_ptr<const std::vector<platform::media::VideoPicture>>>
      clips;
  platform::media::VideoPlayer::fileOpener = [&clips](const std::filesystem::path& file) {
    auto& pictures = clips[file];
    if (!pictures)
      pictures = std::make_shared<const std::vector<platform::media::VideoPicture>>(
          MemoryClip::decodeAll(file));
    return pf::Result<std::unique_ptr<platform::media::VideoDecoder>>(
        std::make_unique<MemoryClip>(pictures));
  };
  auto flow =
      makeScreen<OnboardingStandartAnimatedViewController>(std::make_shared<BaseViewModel>());
  auto nc = std::make_shared<PresentableNavigationController>(flow);
  auto window = launchWithRoot(std::make_shared<ContainerViewController>(flow, nc));
  platform::host::Stage stage(tablet, 2, window);
  stage.update();
  pf::Simulation::advance(1);
  stage.update();
  constexpr int kMoveFrames = 30;    // 0.5 s of the finger crossing
  constexpr int kSettleFrames = 24;  // the 0.3 s settle, and a little more
  const double y = tablet.screenSize.height / 2;
  double seconds = 0;
  int frames = 0, swipes = 0, turned = 0;
  for (auto _ : state) {
    const bool forward = flow->currentIndex == 0;
    const double from = forward ? 700 : 120, to = forward ? 120 : 700;
    const int before = flow->currentIndex;
    const auto start = std::chrono::steady_clock::now();
    stage.finger(ui::TouchPhase::began, {from, y});
    for (int i = 1; i <= kMoveFrames + kSettleFrames; ++i) {
      pf::Simulation::advance(kFrameSeconds);
      if (i <= kMoveFrames)
        stage.finger(ui::TouchPhase::moved, {from + (to - from) * i / kMoveFrames, y});
      if (i == kMoveFrames) stage.finger(ui::TouchPhase::ended, {to, y});
      stage.update();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += kMoveFrames + kSettleFrames;
    ++swipes;
    turned += flow->currentIndex != before;
  }
  platform::media::VideoPlayer::fileOpener = nullptr;
  if (frames == 0) return;
  const double fps = frames / seconds;
  state.counters["fps"] = fps;
  state.counters["fps_over_60"] = fps / 60;
  state.counters["pages_turned"] = static_cast<double>(turned) / swipes;  // 1: every swipe turned
}
BENCHMARK(BM_VideoPageSwipeFrames)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
