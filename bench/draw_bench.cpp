// Drawing a busy screen (50 cards, each with a shadow, an image and two lines of text) at scale 2:
// a full redraw as frames per second against the 60-per-second budget, and a frame in which
// nothing changed as a fraction of a full redraw.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Runtime.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// 50 cards, each a view with a rounded background, a shadow, an image view and two labels.
struct BusyScreen {
  std::shared_ptr<ui::View> root = std::make_shared<ui::View>();

  BusyScreen() {
    platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
    auto image = gfx::Image::fromFile(std::filesystem::path(SENTROVA_SOURCE_DIR) / "tests" /
                                      "golden" / "bell.svg");
    root->setFrame({0, 0, 390, 844});
    root->setBackgroundColor(ui::Color::white(0.95));
    for (int i = 0; i < 50; ++i) {
      auto card = std::make_shared<ui::View>();
      card->setFrame({12.0 + (i % 2) * 186, 56.0 + (i / 2) * 31, 180, 50});
      card->setBackgroundColor(ui::Color::white());
      card->layer().setCornerRadius(12);
      card->layer().setShadowColor(ui::Color::black());
      card->layer().setShadowOpacity(0.155);
      card->layer().setShadowOffset({0, 4});
      card->layer().setShadowRadius(4.5);
      auto picture = std::make_shared<ui::ImageView>(image);
      picture->setContentMode(ui::ContentMode::scaleAspectFit);
      picture->setFrame({8, 8, 34, 34});
      card->addSubview(picture);
      auto title = std::make_shared<ui::Label>();
      title->setText("Alarm " + std::to_string(i));
      title->setFont(gfx::Font::named("Onest-Bold", 15));
      title->setFrame({50, 6, 124, 20});
      card->addSubview(title);
      auto detail = std::make_shared<ui::Label>();
      detail->setText("Motion detected at 07:4" + std::to_string(i % 10));
      detail->setFont(gfx::Font::named("Onest-Regular", 11));
      detail->setTextColor(ui::Color::white(0.45));
      detail->setFrame({50, 26, 124, 16});
      card->addSubview(detail);
      root->addSubview(card);
    }
    root->layoutIfNeeded();
  }
};

double secondsPerFrame(ui::Renderer& renderer, ui::Layer& root, bool force, int frames) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) renderer.render(root, 0, force);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_FullRedraw(benchmark::State& state) {
  BusyScreen screen;
  ui::Renderer renderer({390, 844}, 2);
  renderer.render(screen.root->layer(), 0,
                  true);  // warm the caches (fonts, image rasters, shadows)
  for (auto _ : state) {
    renderer.render(screen.root->layer(), 0, true);
    benchmark::DoNotOptimize(renderer.bitmap().surface());
  }
  double full = secondsPerFrame(renderer, screen.root->layer(), true, 20);
  state.counters["frames_per_second"] = 1 / full;
  state.counters["ratio_to_60fps_budget"] = (1 / full) / 60;
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
  BusyScreen screen;
  ui::Renderer renderer({390, 844}, 2);
  renderer.render(screen.root->layer(), 0, true);
  // What a host does each frame: lay out what needs it, draw when anything changed.
  auto frame = [&] {
    screen.root->layoutIfNeeded();
    return renderer.render(screen.root->layer(), 0, false);
  };
  for (auto _ : state) benchmark::DoNotOptimize(frame());
  // The baseline of the ratio: a full redraw of the same screen in the same run.
  double full = secondsPerFrame(renderer, screen.root->layer(), true, 20);
  auto start = std::chrono::steady_clock::now();
  constexpr int kFrames = 20000;
  for (int i = 0; i < kFrames; ++i) benchmark::DoNotOptimize(frame());
  double unchanged =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
  state.counters["unchanged_frame_ns"] = unchanged * 1e9;
  state.counters["unchanged_per_million_of_full_redraw"] = unchanged / full * 1e6;
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// One card's background changes: the frame is drawn again in full.
void BM_OneChangeRedraw(benchmark::State& state) {
  BusyScreen screen;
  ui::Renderer renderer({390, 844}, 2);
  renderer.render(screen.root->layer(), 0, true);
  auto& card = *screen.root->subviews()[7];
  bool flip = false;
  for (auto _ : state) {
    card.setBackgroundColor(flip ? ui::Color::white() : ui::Color::white(0.9));
    flip = !flip;
    benchmark::DoNotOptimize(renderer.render(screen.root->layer(), 0, false));
  }
}
BENCHMARK(BM_OneChangeRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
