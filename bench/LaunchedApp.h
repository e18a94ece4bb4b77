#pragma once
// The application's scene on the simulated runtime, past the splash screen, drawn at scale 2: the
// tab bar with its alarm screen built. Shared by the benchmarks that choose tabs and draw frames.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "SceneDelegate.h"
#include "navigation/ContainerViewController.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Runtime.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/host/SimulatedDevices.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Renderer.h"
#include "screens/tabbar/TabBarViewController.h"
#include "services/AppDelegate.h"
#include "services/Defaults.h"
#include "services/ExperimentService.h"

// Once per process: the simulated runtime and device (a microphone, a camera, sensors, as the
// program has headless), the data in `dataDir`, the resource fonts.
inline void useSimulatedApplication(const std::filesystem::path& dataDir) {
  static const bool ready = [&] {
    platform::foundation::Paths::setDataDir(dataDir);
    platform::foundation::Runtime::use(platform::foundation::RuntimeKind::simulated);
    static const auto device = platform::host::SimulatedDevices::install();
    platform::gfx::registerResourceFonts();
    return true;
  }();
  (void)ready;
}

struct LaunchedApp {
  std::shared_ptr<platform::ui::Window> window;
  platform::ui::Renderer renderer{platform::ui::DeviceProfile::phone().screenSize, 2};
  std::shared_ptr<sentrova::TabBarViewController> tabBar;

  // Built past the splash screen, whose first frame is drawn as a host draws it at launch (so the
  // frame buffer is in use, as in a launched program, before the tab bar's first frame); then,
  // when `drawn`, the tab bar laid out and drawn once.
  explicit LaunchedApp(bool drawn = true) {
    namespace pf = platform::foundation;
    pf::UserDefaults::resetStandard();
    sentrova::Defaults().set(true, sentrova::Defaults::Key::onboardingWasShowen);  // a later launch
    sentrova::ExperimentService::shared().isLoaded = true;
    auto& app = platform::ui::Application::shared();
    app.reset();
    app.registerSceneConfiguration(sentrova::AppDelegate::kSceneConfigurationName,
                                   [] { return std::make_shared<sentrova::SceneDelegate>(); });
    window = app.launch(std::make_shared<platform::ui::ApplicationDelegate>());
    frame();
    pf::Simulation::advance(2);
    auto container =
        std::dynamic_pointer_cast<sentrova::ContainerViewController>(window->rootViewController());
    if (!container) std::abort();
    tabBar =
        std::dynamic_pointer_cast<sentrova::TabBarViewController>(container->rootViewController);
    if (!tabBar) std::abort();
    if (drawn) frame();
  }
  // Runs what is due, lays out and draws the whole window.
  void frame() {
    platform::foundation::Simulation::runUntilIdle();
    window->layoutIfNeeded();
    renderer.render(window->layer(), true);
  }
};
