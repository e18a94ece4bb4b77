// A blurred sheet sliding over the busy screen at scale 2: a frame with the drawing caches against
// one rendered afresh and against the budget of 60 frames a second, and the cost of a blurred frame
// against one with the plain dimmed chrome of the same scene, in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BusyScreen.h"
#include "bench/BenchTiming.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/VisualEffectView.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// The busy screen under a full-screen chrome (blurred at radius 20 with a light tint, or plain
// black at 0.5) and a 300-point sheet along the bottom.
struct SheetScene {
  BusyScreen screen;
  std::shared_ptr<ui::View> chrome;
  std::shared_ptr<ui::View> sheet = std::make_shared<ui::View>(ui::Rect{0, 544, 390, 300});

  explicit SheetScene(bool blurred) {
    if (blurred) {
      auto effect = std::make_shared<ui::VisualEffectView>(ui::BlurEffect{20});
      effect->setTint(ui::Color::white(), 0.3);
      chrome = effect;
    } else {
      chrome = std::make_shared<ui::View>();
      chrome->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    }
    chrome->setFrame({0, 0, 390, 844});
    screen.root->addSubview(chrome);
    sheet->setBackgroundColor(ui::Color::white());
    sheet->layer().setCornerRadius(16);
    screen.root->addSubview(sheet);
    screen.root->layoutIfNeeded();
  }
  // One frame of the slide: the sheet a step further, laid out and drawn.
  void frame(ui::Renderer& renderer, int step) {
    sheet->setFrame({0, 544.0 + (step % 60) * 5, 390, 300});
    screen.root->layoutIfNeeded();
    renderer.render(screen.root->layer(), 0, false);
  }
};

double secondsPerFrame(SheetScene& scene, ui::Renderer& renderer, int frames) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) scene.frame(renderer, i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_BlurredSheetSlide(benchmark::State& state) {
  SheetScene scene(true);
  ui::Renderer renderer({390, 844}, 2);
  renderer.render(scene.screen.root->layer(), 0, true);
  int step = 0;
  for (auto _ : state) scene.frame(renderer, ++step);
  for (const auto& [name, value] : cachedAgainstUncached([&] { scene.frame(renderer, ++step); }))
    state.counters[name] = value;
}
BENCHMARK(BM_BlurredSheetSlide)->Unit(benchmark::kMillisecond);

void BM_BlurredAgainstPlainChrome(benchmark::State& state) {
  SheetScene blurredScene(true), plainScene(false);
  ui::Renderer renderer({390, 844}, 2);
  renderer.render(plainScene.screen.root->layer(), 0, true);
  int step = 0;
  for (auto _ : state) plainScene.frame(renderer, ++step);
  const double plain = secondsPerFrame(plainScene, renderer, 20);
  renderer.render(blurredScene.screen.root->layer(), 0, true);
  const double blurred = secondsPerFrame(blurredScene, renderer, 20);
  state.counters["plain_frame_ms"] = plain * 1e3;
  state.counters["blurred_frame_ms"] = blurred * 1e3;
  state.counters["blurred_to_plain_ratio"] = blurred / plain;
}
BENCHMARK(BM_BlurredAgainstPlainChrome)->Unit(benchmark::kMillisecond);

}  // namespace
