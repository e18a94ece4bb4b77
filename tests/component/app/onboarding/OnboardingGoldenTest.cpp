// Golden screenshots of every distinct page of the question flows and of the introductions with
// pictures and with videos (each clip more than a second in), on the phone and the tablet, and
// one page of each kind on the classic phone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "onboarding/OnboardingPages.h"
#include "onboarding/OnboardingStandartAnimatedViewController.h"
#include "onboarding/OnboardingStandartViewController.h"
#include "onboarding/OnboardingViewController.h"
#include "onboarding/QuestionPage.h"
#include "support/AppLaunch.h"
#include "support/Golden.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
using ViewType = OnboardingViewModel::ViewType;

// The fixture draws each screen on the launched app's stage and compares the stage's bitmap with a
// stored golden picture. Tests that loop over devices call TearDown and SetUp after each profile,
// so every profile starts from a fresh launch.
class OnboardingGoldenTest : public AppLaunchTest {
 protected:
  // The zero settle lets the launch finish before the root is replaced without animation. The
  // half-second settle lets layout and any entrance motion finish before a picture is taken.
  void openRoot(std::shared_ptr<ui::ViewController> screen, const ui::DeviceProfile& profile) {
    launch(profile);
    settle(0);
    BaseRouter::setRoot(std::move(screen), false);
    settle(0.5);
  }
  // Calling update first makes the bitmap show the latest layout. Each golden is stored under
  // "onboarding_" followed by the given name, which callers build from the profile name and the
  // page name.
  void expectGolden(const std::string& name) {
    stage->update();
    EXPECT_TRUE(matchesGolden(stage->bitmap(), "onboarding_" + name));
  }
  // Walks a question flow from its first page, taking a picture of each page whose name is not
  // empty; every page is let through.
  void walk(ViewType type, const ui::DeviceProfile& profile,
            const std::vector<std::string>& names) {
    // Page i of the flow is paired with names[i], so the list must follow the flow's page order
    // from the first page.
    auto flow = makeScreen<OnboardingViewController>(std::make_shared<OnboardingViewModel>(type));
    openRoot(flow, profile);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!names[i].empty()) expectGolden(profile.name + "_" + names[i]);
      // Pages that check their input are marked valid without being filled in, so that continue
      // moves on instead of stopping on them.
      if (auto* page = dynamic_cast<Validatable*>(flow->viewControllers()[i].get()))
        page->isValid = true;
      // Continue is not pressed after the last named page, so the flow stays on that page. An
      // empty name still gets pressed through, as with the dark flow's second page.
      if (i + 1 < names.size()) {
        tap(middle(flow->continueButtonView()));
        settle(0.5);
      }
    }
  }
};

// The static list is built once and shared by the tests. The classic phone is left out here and
// covered by the last test.
const std::vector<ui::DeviceProfile>& devices() {
  static const std::vector<ui::DeviceProfile> list{ui::DeviceProfile::phone(),
                                                   ui::DeviceProfile::tablet()};
  return list;
}

TEST_F(OnboardingGoldenTest, BlueFlowPages) {
  for (const auto& profile : devices()) {
    SCOPED_TRACE(profile.name);
    walk(ViewType::oneTwo, profile,
         {"blue_opening", "blue_device", "blue_protect", "blue_active_time", "blue_when",
          "blue_notify", "blue_trigger", "blue_sound", "blue_duration", "blue_vibration",
          "blue_flash"});
    TearDown();
    SetUp();
  }
}

TEST_F(OnboardingGoldenTest, DarkFlowPages) {
  for (const auto& profile : devices()) {
    SCOPED_TRACE(profile.name);
    walk(ViewType::twoOne, profile,
         {"dark_opening", "", "dark_device", "dark_protect", "dark_active_time", "dark_notify",
          "dark_trigger", "dark_sound", "dark_vibration", "dark_flash", "dark_duration"});
    TearDown();
    SetUp();
  }
}

TEST_F(OnboardingGoldenTest, AChosenAnswerAndThePassCode) {
  for (const auto& profile : devices()) {
    SCOPED_TRACE(profile.name);
    auto flow = makeScreen<OnboardingViewController>(
        std::make_shared<OnboardingViewModel>(ViewType::twoTwo));
    openRoot(flow, profile);
    tap(middle(flow->continueButtonView()));
    settle(0.5);
    // In the twoTwo flow, one continue press from the opening brings up the pass-code page at
    // index 1.
    auto& code = dynamic_cast<OnbordingTypePasswordViewController&>(*flow->viewControllers()[1]);
    expectGolden(profile.name + "_pass_code_empty");
    tap(middle(code.textField()));
    // The field is tapped first so it takes the inserted text. The digits go in one at a time, and
    // the show/hide button is pressed before the second picture.
    for (const char* digit : {"1", "9", "8", "4"}) code.textField->insertText(digit);
    tap(middle(code.showHideButton()));
    expectGolden(profile.name + "_pass_code_shown");
    tap(middle(flow->continueButtonView()));
    settle(0.5);
    auto& question = dynamic_cast<QuestionPage&>(*flow->viewControllers()[2]);
    // Tapping the second option (index 1) of the question on page 2 gives the picture with a
    // chosen answer.
    tap(middle(*question.stackView->arrangedSubviews()[1]));
    expectGolden(profile.name + "_dark_device_chosen");
    TearDown();
    SetUp();
  }
}

TEST_F(OnboardingGoldenTest, FinalPages) {
  for (const auto& profile : devices()) {
    SCOPED_TRACE(profile.name);
    openRoot(makeScreen<OnbordingTypeOneFinalViewController>(std::make_shared<BaseViewModel>()),
             profile);
    expectGolden(profile.name + "_blue_final");
    // The second openRoot calls launch again, so the dark final page is pictured after a new
    // launch rather than on top of the blue one.
    openRoot(makeScreen<OnbordingTypeTwoFinalViewController>(std::make_shared<BaseViewModel>()),
             profile);
    expectGolden(profile.name + "_dark_final");
    TearDown();
    SetUp();
  }
}

TEST_F(OnboardingGoldenTest, PicturePages) {
  for (const auto& profile : devices()) {
    SCOPED_TRACE(profile.name);
    auto flow = makeScreen<OnboardingStandartViewController>(std::make_shared<BaseViewModel>());
    openRoot(flow, profile);
    for (int page = 1; page <= 4; ++page) {
      expectGolden(profile.name + "_picture_" + std::to_string(page));
      tap(middle(flow->continueButtonView()));
      settle(0.5);
    }
    TearDown();
    SetUp();
  }
}

// Each video page with its clip at a fixed moment: the pictures are decoded on the virtual clock,
// so the same moment always shows the same picture.
TEST_F(OnboardingGoldenTest, VideoPages) {
  for (const auto& profile : devices()) {
    SCOPED_TRACE(profile.name);
    auto flow =
        makeScreen<OnboardingStandartAnimatedViewController>(std::make_shared<BaseViewModel>());
    openRoot(flow, profile);
    for (int page = 1; page <= 4; ++page) {
      settle(1.0);
      auto& shown = dynamic_cast<OnboardingStandartAnimatedEmbedContentViewController&>(
          *flow->viewControllers()[static_cast<std::size_t>(page - 1)]);
      ASSERT_TRUE(shown.playerView().player && shown.playerView().player->currentFrame());
      EXPECT_GT(shown.playerView().player->currentFrame()->time, 1.0) << "a picture well in";
      expectGolden(profile.name + "_video_" + std::to_string(page));
      tap(middle(flow->continueButtonView()));
      settle(0.2);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(OnboardingGoldenTest, ClassicPhoneOnePageOfEachKind) {
  const auto classic = ui::DeviceProfile::classic();
  // Each walk and openRoot relaunches with the classic profile, so no TearDown is needed between
  // them. Both walks take pictures of their first two pages.
  walk(ViewType::oneOne, classic, {"blue_opening", "blue_device"});
  walk(ViewType::twoTwo, classic, {"dark_opening", "pass_code_empty"});
  openRoot(makeScreen<OnbordingTypeTwoFinalViewController>(std::make_shared<BaseViewModel>()),
           classic);
  expectGolden("classic_dark_final");
  openRoot(makeScreen<OnboardingStandartViewController>(std::make_shared<BaseViewModel>()),
           classic);
  expectGolden("classic_picture_1");
  openRoot(makeScreen<OnboardingStandartAnimatedViewController>(std::make_shared<BaseViewModel>()),
           classic);
  settle(1.0);
  expectGolden("classic_video_1");
}

}  // namespace
}  // namespace sentrova
