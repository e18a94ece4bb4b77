// The onboarding route: each variant of the remote configuration builds its screen as the
// window's root, marked as shown at the root.

#include <gtest/gtest.h>

#include "models/OnboardingType.h"
#include "onboarding/OnboardingStandartViewController.h"
#include "onboarding/OnboardingViewController.h"
#include "support/AppLaunch.h"

namespace sentrova {
namespace {

using ViewType = OnboardingViewModel::ViewType;

class OpenOnboardingTest : public AppLaunchTest {};

TEST_F(OpenOnboardingTest, EachVariantBuildsItsScreen) {
  struct Case {
    OnboardingType type;
    bool pictures;
    std::optional<ViewType> questions;
  };
  for (const Case& c : {Case{OnboardingType::standart, true, std::nullopt},
                        Case{OnboardingType::nineScreensDark, false, ViewType::twoTwo},
                        Case{OnboardingType::thirteenScreensDark, false, ViewType::twoOne},
                        Case{OnboardingType::nineScreensBlue, false, ViewType::oneOne},
                        Case{OnboardingType::thirteenScreensBlue, false, ViewType::oneTwo}}) {
    SCOPED_TRACE(caseName(c.type));
    launch();
    settle(0);
    BaseRouter::openOnboarding(c.type);
    settle(BaseRouter::kRootDissolveDuration);
    auto screen = rootScreen();
    if (c.pictures) {
      EXPECT_TRUE(std::dynamic_pointer_cast<OnboardingStandartViewController>(screen));
    } else {
      auto flow = std::dynamic_pointer_cast<OnboardingViewController>(screen);
      ASSERT_TRUE(flow);
      EXPECT_EQ(flow->viewModel->viewType, *c.questions);
    }
    auto* presentable = dynamic_cast<Presentable*>(screen.get());
    ASSERT_TRUE(presentable);
    EXPECT_EQ(presentable->presentationStyle(), BasePresentationStyle::root(true));
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace sentrova
