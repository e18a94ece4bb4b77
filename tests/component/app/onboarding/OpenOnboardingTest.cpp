// The onboarding route: each variant of the remote configuration builds its screen as the
// window's root, marked as shown at the root.

#include <gtest/gtest.h>

#include "models/OnboardingType.h"
#include "onboarding/OnboardingViewController.h"
#include "support/AppLaunch.h"

namespace sentrova {
namespace {

using ViewType = OnboardingViewModel::ViewType;

class OpenOnboardingTest : public AppLaunchTest {};

// Each case pairs a remote onboarding type with the class name its root screen must report. Only
// the four question-flow types carry a view type, which is then checked on the flow's view model.
// For example, thirteenScreensDark must give an OnboardingViewController whose view type is
// twoOne.
TEST_F(OpenOnboardingTest, EachVariantBuildsItsScreen) {
  struct Case {
    OnboardingType type;
    const char* screen;
    std::optional<ViewType> questions;
  };
  const char* questions = "OnboardingViewController";
  for (const Case& c :
       {Case{OnboardingType::standartAnimated, "OnboardingStandartAnimatedViewController", {}},
        Case{OnboardingType::standart, "OnboardingStandartViewController", {}},
        Case{OnboardingType::nineScreensDark, questions, ViewType::twoTwo},
        Case{OnboardingType::thirteenScreensDark, questions, ViewType::twoOne},
        Case{OnboardingType::nineScreensBlue, questions, ViewType::oneOne},
        Case{OnboardingType::thirteenScreensBlue, questions, ViewType::oneTwo}}) {
    SCOPED_TRACE(caseName(c.type));
    launch();
    settle(0);
    BaseRouter::openOnboarding(c.type);
    // Settles for the whole dissolve before the root is read, so the screen checked is the one the
    // route put there.
    settle(BaseRouter::kRootDissolveDuration);
    auto screen = rootScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->className(), c.screen);
    if (c.questions) {
      auto flow = std::dynamic_pointer_cast<OnboardingViewController>(screen);
      ASSERT_TRUE(flow);
      EXPECT_EQ(flow->viewModel->viewType, *c.questions);
    }
    auto* presentable = dynamic_cast<Presentable*>(screen.get());
    ASSERT_TRUE(presentable);
    EXPECT_EQ(presentable->presentationStyle(), BasePresentationStyle::root(true));
    // TearDown then SetUp restart the fixture, so each case launches the app afresh.
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace sentrova
