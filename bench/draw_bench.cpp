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
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Layer.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

// A card's content: an image and a caption, laid out once as a label would keep its text.
class CardContent : public ui::LayerDelegate {
 public:
  CardContent(std::shared_ptr<const gfx::Image> image, int index)
      : image_(std::move(image)),
        title_(gfx::AttributedString("Alarm " + std::to_string(index),
                                     {.font = gfx::Font::named("Onest-Bold", 15)})),
        detail_(gfx::AttributedString(
            "Motion detected at 07:4" + std::to_string(index % 10),
            {.font = gfx::Font::named("Onest-Regular", 11), .color = ui::Color::white(0.45)})) {}

  void drawLayer(ui::Layer& layer, gfx::Context& c) override {
    ui::Rect b = layer.bounds();
    gfx::drawImage(c, *image_, {8, 8, b.height() - 16, b.height() - 16},
                   gfx::ContentMode::scaleAspectFit);
    title_.draw(c, {b.height(), 6, b.width() - b.height() - 6, 20});
    detail_.draw(c, {b.height(), 26, b.width() - b.height() - 6, 16});
  }

 private:
  std::shared_ptr<const gfx::Image> image_;
  gfx::TextLayout title_, detail_;
};

struct BusyScreen {
  std::shared_ptr<ui::Layer> root = ui::Layer::make();
  std::vector<std::unique_ptr<CardContent>> contents;

  BusyScreen() {
    platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
    auto image = gfx::Image::fromFile(std::filesystem::path(SENTROVA_SOURCE_DIR) / "tests" /
                                      "golden" / "bell.svg");
    root->setFrame({0, 0, 390, 844});
    root->setBackgroundColor(ui::Color::white(0.95));
    for (int i = 0; i < 50; ++i) {
      auto card = ui::Layer::make();
      card->setFrame({12.0 + (i % 2) * 186, 56.0 + (i / 2) * 31, 180, 50});
      card->setBackgroundColor(ui::Color::white());
      card->setCornerRadius(12);
      card->setShadowColor(ui::Color::black());
      card->setShadowOpacity(0.155);
      card->setShadowOffset({0, 4});
      card->setShadowRadius(4.5);
      contents.push_back(std::make_unique<CardContent>(image, i));
      card->setDelegate(contents.back().get());
      root->addSublayer(card);
    }
  }
};

double secondsPerFrame(gfx::Renderer& renderer, ui::Layer& root, bool force, int frames) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) renderer.render(root, 0, force);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_FullRedraw(benchmark::State& state) {
  BusyScreen screen;
  gfx::Renderer renderer({390, 844}, 2);
  renderer.render(*screen.root, 0, true);  // warm the caches (fonts, image rasters, shadows)
  for (auto _ : state) {
    renderer.render(*screen.root, 0, true);
    benchmark::DoNotOptimize(renderer.bitmap().surface());
  }
  double full = secondsPerFrame(renderer, *screen.root, true, 20);
  state.counters["frames_per_second"] = 1 / full;
  state.counters["ratio_to_60fps_budget"] = (1 / full) / 60;
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
  BusyScreen screen;
  gfx::Renderer renderer({390, 844}, 2);
  renderer.render(*screen.root, 0, true);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(*screen.root, 0, false));
  // The baseline of the ratio: a full redraw of the same screen in the same run.
  double full = secondsPerFrame(renderer, *screen.root, true, 20);
  double unchanged = secondsPerFrame(renderer, *screen.root, false, 20000);
  state.counters["unchanged_fraction_of_full_redraw"] = unchanged / full;
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// One card's background changes: the frame is drawn again in full.
void BM_OneChangeRedraw(benchmark::State& state) {
  BusyScreen screen;
  gfx::Renderer renderer({390, 844}, 2);
  renderer.render(*screen.root, 0, true);
  auto& card = *screen.root->sublayers()[7];
  bool flip = false;
  for (auto _ : state) {
    card.setBackgroundColor(flip ? ui::Color::white() : ui::Color::white(0.9));
    flip = !flip;
    benchmark::DoNotOptimize(renderer.render(*screen.root, 0, false));
  }
}
BENCHMARK(BM_OneChangeRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
