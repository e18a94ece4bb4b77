// The application's window on the headless stage: the scene delegate's first screen (the alarm
// screen in its root container), then a root switched in through a new container, drawn.

#include <gtest/gtest.h>

#include "navigation/BaseRouter.h"
#include "navigation/SceneDelegate.h"
#include "platform/foundation/Runtime.h"
#include "platform/host/Stage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "services/AppDelegate.h"
#include "support/DataDirTest.h"

using namespace sentrova;
namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {

class Greeting : public ui::ViewController {
 public:
  void viewDidLoad() override {
    view().setBackgroundColor(ui::Color::white());
    auto label = std::make_shared<ui::Label>();
    label->setText("Hello");
    label->setFrame({0, 400, 390, 44});
    view().addSubview(label);
  }
};

class SceneRootTest : public SimulatedTest {
 protected:
  void TearDown() override {
    ui::Application::shared().reset();
    SimulatedTest::TearDown();
  }
};

TEST_F(SceneRootTest, StageShowsTheFirstScreenThenTheRootInItsContainer) {
  auto& app = ui::Application::shared();
  app.reset();
  app.registerSceneConfiguration(AppDelegate::kSceneConfigurationName,
                                 [] { return std::make_shared<SceneDelegate>(); });
  auto window = app.launch(std::make_shared<ui::ApplicationDelegate>());
  ASSERT_TRUE(window);
  platform::host::Stage stage(ui::DeviceProfile::phone(), 1, window);
  stage.update();
  // The alarm screen, in its container and navigation controller.
  EXPECT_EQ(stage.describeViews().rfind("Window (0, 0, 390, 844)\n"
                                        "  View (0, 0, 390, 844)\n"
                                        "    View (0, 0, 390, 844)\n"
                                        "      View (0, 0, 390, 844)\n"
                                        "        MainNavBarView (0, 0, 390, 137)\n",
                                        0),
            0u)
      << stage.describeViews();

  BaseRouter::setRoot(std::make_shared<Greeting>(), true);
  Simulation::advance(BaseRouter::kRootDissolveDuration + 0.05);
  stage.update();
  EXPECT_EQ(stage.describeViews(),
            "Window (0, 0, 390, 844)\n"
            "  View (0, 0, 390, 844)\n"      // the container
            "    View (0, 0, 390, 844)\n"    // its navigation controller
            "      View (0, 0, 390, 844)\n"  // the screen
            "        Label (0, 400, 390, 44) \"Hello\"\n"
            "      View 'navigationBar' (0, 47, 390, 44) hidden\n");
}

}  // namespace
