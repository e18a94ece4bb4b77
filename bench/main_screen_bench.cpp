// The main screen's two moving moments against the 60-per-second frame budget (16.7 ms), at
// pixel scale 2: one frame of the arming countdown while its animation plays (a new animation
// frame, drawn over the dimmed screen), and one drag step of the slide-to-arm switch (the
// handler with the swipe tip's flag written and synchronised, the layout and the redraw).

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchTiming.h"
#include "models/MainViewModel.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/VectorAnimationView.h"
#include "screens/main/MainHeaderView.h"
#include "views/BaseView.h"

namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {

constexpr double kFrameBudgetNanos = 1e9 / 60;

// The screen dimmed at 0.1 black with the 145-point white card and its 120-point animation.
struct CountdownScene {
  std::shared_ptr<ui::View> root = ui::View::make({0, 0, 390, 844});
  std::shared_ptr<ui::VectorAnimationView> animation = std::make_shared<ui::VectorAnimationView>();

  CountdownScene() {
    root->setBackgroundColor(ui::Color::white());
    auto dim = ui::View::make({0, 0, 390, 844});
    dim->setBackgroundColor(ui::Color::black().withAlpha(0.1));
    root->addSubview(dim);
    auto card = ui::View::make({122.5, 349.5, 145, 145});
    card->setBackgroundColor(ui::Color::white());
    card->layer().setCornerRadius(24);
    card->setClipsToBounds(true);
    root->addSubview(card);
    animation->setFrame({12.5, 12.5, 120, 120});
    animation->setAnimation(ui::VectorAnimationView::named("timer"));
    card->addSubview(animation);
  }
};

void BM_CountdownFrame(benchmark::State& state) {
  platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
  CountdownScene scene;
  ui::Renderer renderer({390, 844}, 2);
  scene.animation->play();
  renderer.render(scene.root->layer(), 0, true);
  double nanos = 0;
  for (auto _ : state) {
    nanos = nanosPerCall(60, [&] {
      Simulation::advance(1.0 / 60);
      if (!scene.animation->isAnimationPlaying()) scene.animation->play();
      renderer.render(scene.root->layer(), 0, false);
    });
  }
  state.counters["frame_budget_fraction"] = nanos / kFrameBudgetNanos;
}
BENCHMARK(BM_CountdownFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SwitchDragStep(benchmark::State& state) {
  platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
  auto root = ui::View::make({0, 0, 390, 844});
  root->setBackgroundColor(ui::Color::white());
  auto header = sentrova::BaseView::create<sentrova::MainHeaderView>(
      sentrova::switchItamable(sentrova::MainViewModel::Sound::dogBarking));
  header->setFrame({0, 137, 390, 120});
  root->addSubview(header);
  root->layoutIfNeeded();
  header->showSwipeTip();  // each step stores and synchronises its flag
  ui::TouchDispatcher touches(*root);
  ui::Renderer renderer({390, 844}, 2);
  renderer.render(root->layer(), 0, true);
  touches.touchDown({90, 189});
  touches.touchMove({110, 189});
  double x = 110, step = 2;
  double nanos = 0;
  for (auto _ : state) {
    nanos = nanosPerCall(200, [&] {
      x += step;
      if (x > 250 || x < 110) step = -step;
      touches.touchMove({x, 189});
      root->layoutIfNeeded();
      renderer.render(root->layer(), 0, false);
    });
  }
  touches.touchUp({x, 189});
  state.counters["frame_budget_fraction"] = nanos / kFrameBudgetNanos;
}
BENCHMARK(BM_SwitchDragStep)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
