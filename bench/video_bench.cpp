// The onboarding video's cost. On the main thread, one frame of the phone's video page at scale 2:
// handing the next decoded picture over and drawing the page, as a share of the 16.7 ms a frame
// may take at 60 frames a second. Off the main thread, decoding and converting the tablet clip,
// as a multiple of real time (how many seconds of video one second of decoding makes).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/MemoryClip.h"
#include "platform/foundation/Runtime.h"
#include "platform/gfx/Resources.h"
#include "platform/media/VideoPlayer.h"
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

void BM_VideoPictureOnMain(benchmark::State& state) {
  foundation::Runtime::use(foundation::RuntimeKind::simulated);
  foundation::Simulation::reset();
  auto pictures = std::make_shared<const std::vector<media::VideoPicture>>(
      MemoryClip::decodeAll(clip("OnbPhone1")));
  auto player = media::VideoPlayer::make("bench", [pictures] {
    return foundation::Result<std::unique_ptr<media::VideoDecoder>>(
        std::make_unique<MemoryClip>(pictures));
  });
  auto root = ui::View::make({0, 0, 390, 844});
  auto layer = ui::PlayerLayer::make(player);
  layer->setFrame(root->bounds());
  root->layer().addSublayer(layer);
  platform::ui::Renderer renderer({390, 844}, 2);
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
BENCHMARK(BM_VideoPictureOnMain)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_DecodeTabletClip(benchmark::State& state) {
  double decoding = 0, video = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto pictures = MemoryClip::decodeAll(clip("OnbPad1"));
    decoding += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    video += pictures.size() / 30.0;
    benchmark::DoNotOptimize(pictures.data());
  }
  state.counters["times_real_time"] = video / decoding;
}
BENCHMARK(BM_DecodeTabletClip)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
