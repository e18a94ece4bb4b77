/*
 * Runs each screen test on the phone profile with a fresh window and touch dispatcher, and moves
 * time only through the simulated clock. Taps and drags advance it in one-frame steps and then
 * settle, laying out after every step, so animations and timers end before a test looks. TearDown
 * releases the touches, container, window and renderer before resetting the application, and
 * restores the phone profile for the next test.
 */
#include "support/ScreenTest.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Application.h"
#include "support/TestScene.h"

namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {
// One frame at 60 frames a second, the step of settle and drag.
constexpr double kFrame = 1.0 / 60;
}  // namespace

void ScreenTest::SetUp() {
  SimulatedDeviceTest::SetUp();
  ui::DeviceProfile::setCurrent(ui::DeviceProfile::phone());
  window = std::make_shared<ui::Window>();
  touches = std::make_unique<ui::TouchDispatcher>(*window);
}

void ScreenTest::TearDown() {
  // The dispatcher goes before the window it was made for.
  touches.reset();
  container.reset();
  window.reset();
  renderer_.reset();
  ui::Application::shared().reset();
  ui::DeviceProfile::setCurrent(ui::DeviceProfile::phone());
  SimulatedDeviceTest::TearDown();
}

std::shared_ptr<ui::Window> windowShowing(std::shared_ptr<ui::ViewController> screen) {
  auto nc = std::make_shared<sentrova::PresentableNavigationController>(screen);
  // The container receives the screen together with a navigation controller already holding it.
  return launchTestSceneWithRoot(std::make_shared<sentrova::ContainerViewController>(screen, nc));
}

void ScreenTest::showRoot(std::shared_ptr<ui::ViewController> screen) {
  window = windowShowing(std::move(screen));
  // A new dispatcher, since the old one was made for the window just replaced.
  touches = std::make_unique<ui::TouchDispatcher>(*window);
  container =
      std::static_pointer_cast<sentrova::ContainerViewController>(window->rootViewController());
  settle();
}

void ScreenTest::settle(double seconds) {
  window->layoutIfNeeded();
  // One-frame steps with a shorter last one: 0.5 seconds is 30 steps. The 1e-9 bound keeps
  // rounding leftovers of the subtraction from adding a tiny extra step.
  for (double left = seconds; left > 1e-9; left -= kFrame) {
    Simulation::advance(std::min(kFrame, left));
    window->layoutIfNeeded();
  }
  // Then whatever is still queued runs, with no further time passing.
  Simulation::runUntilIdle();
  window->layoutIfNeeded();
}

ui::Point ScreenTest::centre(const ui::View& view) const {
  // Converting to nullptr gives the centre in window points, the coordinates the dispatcher takes.
  return view.convert(ui::Point{view.bounds().midX(), view.bounds().midY()}, nullptr);
}

void ScreenTest::tap(const ui::View& view) {
  window->layoutIfNeeded();
  tapAt(centre(view));
}

void ScreenTest::tapAt(ui::Point point) {
  touches->touchDown(point);
  // A 50 ms press, then half a second for the tap's effects to settle.
  Simulation::advance(0.05);
  touches->touchUp(point);
  settle(0.5);
}

void ScreenTest::drag(ui::Point from, ui::Point to, double seconds) {
  window->layoutIfNeeded();
  touches->touchDown(from);
  int steps = std::max(1, static_cast<int>(std::ceil(seconds / kFrame)));
  for (int i = 1; i <= steps; ++i) {
    Simulation::advance(seconds / steps);
    // t reaches exactly 1 on the last step, so the final move lands on `to`, where the touch ends.
    double t = static_cast<double>(i) / steps;
    touches->touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    window->layoutIfNeeded();
  }
  touches->touchUp(to);
  settle(0.5);
}

const platform::gfx::Bitmap& ScreenTest::draw() {
  const auto& profile = ui::DeviceProfile::current();
  // A new renderer at the profile's screen size and scale 1 on each call; the returned bitmap
  // belongs to it and stays valid until the next draw or TearDown.
  renderer_ = std::make_unique<platform::ui::Renderer>(profile.screenSize, 1);
  window->layoutIfNeeded();
  renderer_->render(window->layer(), true);
  return renderer_->bitmap();
}
