// Whole frames of the application's screens at scale 2, drawn in full as the renderer does while
// anything on the screen animates: the alarm screen and the find screen, and the alarm screen while
// a finger drags its switch (the touch, the layout and the frame); each with the drawing caches
// against every draw rendered afresh, and against the budget of 60 frames a second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "bench/BenchTiming.h"
#include "bench/LaunchedApp.h"
#include "platform/ui/TouchDispatcher.h"
#include "views/MainSwitchView.h"

using namespace sentrova;

namespace {

void drawFrames(benchmark::State& state, TabBarViewModel::ViewType tab) {
  useSimulatedApplication(std::filesystem::temp_directory_path() / "sentrova-screen-draw-bench");
  LaunchedApp app;
  app.tabBar->selectTab(tab);
  app.frame();
  for (auto _ : state) app.frame();
  for (const auto& [name, value] : cachedAgainstUncached([&] { app.frame(); }))
    state.counters[name] = value;
}

void BM_AlarmScreenFrame(benchmark::State& state) {
  drawFrames(state, TabBarViewModel::ViewType::main);
}
BENCHMARK(BM_AlarmScreenFrame)->Unit(benchmark::kMillisecond);

void BM_FindScreenFrame(benchmark::State& state) {
  drawFrames(state, TabBarViewModel::ViewType::find);
}
BENCHMARK(BM_FindScreenFrame)->Unit(benchmark::kMillisecond);

MainSwitchView* findSwitch(platform::ui::View& view) {
  if (auto* found = dynamic_cast<MainSwitchView*>(&view)) return found;
  for (const auto& sub : view.subviews())
    if (auto* found = findSwitch(*sub)) return found;
  return nullptr;
}

// The finger goes down on the switch's thumb and moves it to and fro, short of the far end, a step
// each frame of 1/60 s; each frame is laid out and drawn when anything changed, as the host does.
void BM_AlarmScreenSwitchDragFrame(benchmark::State& state) {
  useSimulatedApplication(std::filesystem::temp_directory_path() / "sentrova-screen-draw-bench");
  LaunchedApp app;
  MainSwitchView* sw = findSwitch(*app.window);
  if (!sw) std::abort();
  const platform::ui::Rect thumb = sw->swipeView->convert(sw->swipeView->bounds(), nullptr);
  const platform::ui::Point start{thumb.midX(), thumb.midY()};
  platform::ui::TouchDispatcher touches(*app.window);
  touches.touchDown(start);
  int step = 0;
  auto frame = [&] {
    platform::foundation::Simulation::advance(1.0 / 60);
    touches.touchMove({start.x + 60 + 50 * std::sin(++step * 0.2), start.y});
    app.window->layoutIfNeeded();
    app.renderer.render(app.window->layer(), false);
  };
  frame();
  for (auto _ : state) frame();
  for (const auto& [name, value] : cachedAgainstUncached(frame)) state.counters[name] = value;
  touches.touchUp(start);
}
BENCHMARK(BM_AlarmScreenSwitchDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
