// The application's window on the headless stage: the scene delegate's first screen (the splash
// screen, unwrapped), then, on a later launch, the tab bar in its root container once both loads
// have ended.

#include <gtest/gtest.h>

#include "support/AppLaunch.h"

namespace sentrova {
namespace {

class SceneRootTest : public AppLaunchTest {};

TEST_F(SceneRootTest, StageShowsTheSplashThenTheTabBarInItsContainer) {
  skipOnboarding();
  launch();
  EXPECT_EQ(stage->describeViews(),
            "Window (0, 0, 390, 844)\n"
            "  View (0, 0, 390, 844)\n"
            "    ImageView (17, 168.8, 356, 356)\n"
            "    SplashProgressView (50, 733, 290, 21)\n"
            "      View (50, 733, 20, 21)\n"
            "    Label (141.5, 688, 107, 35) \"Loading\"\n");

  settle(1.7);
  const std::string views = stage->describeViews();
  EXPECT_EQ(views.rfind("Window (0, 0, 390, 844)\n"
                        "  View (0, 0, 390, 844)\n"                     // the container
                        "    View (0, 0, 390, 844)\n"                   // its navigation controller
                        "      LayoutReportingView (0, 0, 390, 844)\n"  // the tab bar
                        "        View (0, 0, 390, 743)\n"    // the tab screens' container
                        "          View (0, 0, 390, 743)\n"  // the alarm screen
                        "            MainNavBarView (0, 0, 390, 137)\n",
                        0),
            0u)
      << views;
  EXPECT_NE(views.find("      TabBarView (0, 743, 390, 101)\n"), std::string::npos) << views;
}

}  // namespace
}  // namespace sentrova
