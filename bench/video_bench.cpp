// The onboarding video's cost. On the main thread, one frame of the video page at scale 2 (phone
// and tablet): handing the next decoded picture over and drawing the page, as a share of the
// 16.7 ms a frame may take at 60 frames a second. Off the main thread, decoding and converting the
// tablet clip into buffers used again and again, as the player's ring does, as a multiple of real
// time (how many seconds of video one second of decoding makes).

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/MemoryClip.h"
#include "platform/foundation/Runtime.h"
#include "platform/gfx/Resources.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/PlayerLayer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"

namespace foundation = platform::foundation;
namespace media = platform::media;
namespace ui = platform::ui;

namespace {

constexpr double kFrameBudget = 1.0 / 60;

std::filesystem::path clip(const char* name) {
  return platform::gfx::resourcesRoot() / "videos" / (std::string(name) + ".mp4");
}

// state.range(0): 0 the phone's page with its clip, 1 the tablet's.
void BM_VideoPictureOnMain(benchmark::State& state) {
  const bool tablet = state.range(0) == 1;
  const ui::Size screen =
      (tablet ? ui::DeviceProfile::tablet() : ui::DeviceProfile::phone()).screenSize;
  foundation::Runtime::use(foundation::RuntimeKind::simulated);
  foundation::Simulation::reset();
  auto pictures = std::make_shared<const std::vector<media::VideoPicture>>(
      MemoryClip::decodeAll(clip(tablet ? "OnbPad1" : "OnbPhone1")));
  auto player = media::VideoPlayer::make("bench", [pictures] {
    return foundation::Result<std::unique_ptr<media::VideoDecoder>>(
        std::make_unique<MemoryClip>(pictures));
  });
  auto root = ui::View::make({0, 0, screen.width, screen.height});
  auto layer = ui::PlayerLayer::make(player);
  layer->setFrame(root->bounds());
  root->layer().addSublayer(layer);
  platform::ui::Renderer renderer(screen, 2);
  foundation::Simulation::runUntilIdle();
  renderer.render(root->layer(), 0, true);
  int frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    if (!player->isPlaying()) {
      player->seekToStart();
      player->play();
    }
    const auto start = std::chrono::steady_clock::now();
    foundation::Simulation::advance(1.0 / 30);  // the hand-over (and the queue's copy)
    renderer.render(root->layer(), 0, false);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  state.counters["budget_share"] = seconds / frames / kFrameBudget;
  state.counters["pictures"] = static_cast<double>(pictures->size());
}
BENCHMARK(BM_VideoPictureOnMain)
    ->ArgName("tablet")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// Opening the clip and decoding every picture into three buffers in turn (fresh buffers for every
// picture would measure the memory's first touch rather than the decoding).
void BM_DecodeTabletClip(benchmark::State& state) {
  double decoding = 0, video = 0;
  std::array<media::VideoPicture, 3> ring;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto decoder = media::openVideoFile(clip("OnbPad1"));
    if (!decoder) {
      state.SkipWithError(decoder.error().c_str());
      return;
    }
    int pictures = 0;
    for (;;) {
      auto got = (*decoder)->next(ring[static_cast<std::size_t>(pictures) % ring.size()]);
      if (!got || !*got) break;
      ++pictures;
    }
    decoding += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    video += pictures * (*decoder)->frameInterval();
    benchmark::DoNotOptimize(ring.data());
  }
  state.counters["times_real_time"] = video / decoding;
}
BENCHMARK(BM_DecodeTabletClip)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
