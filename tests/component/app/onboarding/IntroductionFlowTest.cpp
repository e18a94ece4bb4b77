// The introduction flows on the application's own scene and virtual clock, mostly the one with
// pictures: its page events, continue and swipes, the end of the flow, and its layout with and
// without a notch; quick presses of continue on both flows, and the wheel on the one with videos.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/Asset.h"
#include "onboarding/OnboardingStandartAnimatedViewController.h"
#include "onboarding/OnboardingStandartViewController.h"
#include "platform/media/VideoPlayer.h"
#include "platform/outside/RecordingAnalyticsReporter.h"
#include "services/Defaults.h"
#include "services/LocalizationManager.h"
#include "support/AppLaunch.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
namespace po = platform::outside;

class IntroductionFlowTest : public AppLaunchTest {
 protected:
  void SetUp() override {
    AppLaunchTest::SetUp();
    reporter = std::make_shared<po::RecordingAnalyticsReporter>();
    po::AnalyticsReporter::install(reporter);
  }
  void TearDown() override {
    po::AnalyticsReporter::install(nullptr);
    AppLaunchTest::TearDown();
  }
  template <class Flow = OnboardingStandartViewController>
  std::shared_ptr<Flow> open(const ui::DeviceProfile& profile = ui::DeviceProfile::phone()) {
    launch(profile);
    settle(0);
    auto screen = makeScreen<Flow>(std::make_shared<BaseViewModel>());
    screen->setPresentationStyle(BasePresentationStyle::root(true));
    BaseRouter::setRoot(screen, false);
    settle(0.1);
    return std::dynamic_pointer_cast<Flow>(rootScreen());
  }
  // The flow with pictures or the one with videos.
  std::shared_ptr<OnboardingIntroduction> open(bool videos) {
    if (videos) return open<OnboardingStandartAnimatedViewController>();
    return open();
  }
  static bool playing(const std::shared_ptr<ui::ViewController>& page) {
    auto* video = dynamic_cast<OnboardingStandartAnimatedEmbedContentViewController*>(page.get());
    return video && video->playerView().player && video->playerView().player->isPlaying();
  }
  std::vector<std::string> events() {
    std::vector<std::string> names;
    for (const auto& r : reporter->reports()) names.push_back(r.event);
    return names;
  }
  void pressContinue(OnboardingIntroduction& flow) {
    tap(middle(flow.continueButtonView()));
    settle(0.5);
  }
  // A finger across the middle of the screen, `pages` pages to the left (negative: right).
  void swipe(int pages) {
    const double width = ui::DeviceProfile::current().screenSize.width;
    for (int i = 0; i < std::abs(pages); ++i) {
      const double from = pages > 0 ? width - 40 : 40, to = pages > 0 ? 40 : width - 40;
      stage->finger(ui::TouchPhase::began, {from, 300});
      for (int step = 1; step <= 10; ++step) {
        settle(0.016);
        stage->finger(ui::TouchPhase::moved, {from + (to - from) * step / 10, 300});
      }
      stage->finger(ui::TouchPhase::ended, {to, 300});
      settle(0.6);
    }
  }
  static int filledDot(OnboardingIntroduction& flow) {
    int filled = -1, i = 0;
    for (const auto& dot : flow.pageIndicatorView().stackView->arrangedSubviews()) {
      if (dot->backgroundColor() == ui::Color::white()) filled = i;
      ++i;
    }
    return filled;
  }
  std::shared_ptr<po::RecordingAnalyticsReporter> reporter;
};

using Events = std::vector<std::string>;

TEST_F(IntroductionFlowTest, EachPageEventOnceAndTheLastContinueEndsTheFlow) {
  struct Case {
    const char* name;
    std::vector<int> moves;  // positive: continue presses; negative: -n swipes n pages on,
                             // 100 + n swipes n pages back
    Events events;
    int index;  // after the moves; 4 = the flow ended
  };
  for (const Case& c : {
           Case{"three continues",
                {1, 1, 1},
                {"onboarding_1", "onboarding_2", "onboarding_3", "onboarding_4"},
                3},
           Case{"to the third by swiping, then continue",
                {-2, 1},
                {"onboarding_1", "onboarding_4"},
                3},
           Case{"back and continue again", {1, 101, 1}, {"onboarding_1", "onboarding_2"}, 1},
           Case{"to the last by swiping, then continue", {-3, 1}, {"onboarding_1"}, 4},
           Case{"before the first and past the last", {101, -3, -1}, {"onboarding_1"}, 3},
           Case{"all the way",
                {1, 1, 1, 1},
                {"onboarding_1", "onboarding_2", "onboarding_3", "onboarding_4"},
                4},
       }) {
    SCOPED_TRACE(c.name);
    auto flow = open();
    ASSERT_TRUE(flow);
    for (int move : c.moves) {
      if (move > 100)
        swipe(-(move - 100));
      else if (move > 0)
        pressContinue(*flow);
      else
        swipe(-move);
    }
    EXPECT_EQ(events(), c.events);
    if (c.index == 4) {
      EXPECT_EQ(Defaults().get<bool>(Defaults::Key::onboardingWasShowen), true);
      EXPECT_TRUE(std::dynamic_pointer_cast<TabBarViewController>(rootScreen()));
    } else {
      EXPECT_EQ(flow->currentIndex, c.index);
      EXPECT_EQ(filledDot(*flow), c.index);
      EXPECT_EQ(flow->pageViewController->viewControllers().front(),
                flow->viewControllers()[static_cast<std::size_t>(c.index)]);
      EXPECT_FALSE(Defaults().get<bool>(Defaults::Key::onboardingWasShowen));
    }
    TearDown();
    SetUp();
  }
}

// Presses that come while the pager still slides each count: the flow ends on the page of the last
// press, alone in the pager, with its dot and each page's event once (with videos, only that page
// plays); a press on the last page ends the flow even mid-slide.
TEST_F(IntroductionFlowTest, QuickPressesDuringASlideEachCount) {
  const Events all{"onboarding_1", "onboarding_2", "onboarding_3", "onboarding_4"};
  for (bool videos : {false, true})
    for (int presses : {2, 3, 4}) {
      SCOPED_TRACE(::testing::Message() << (videos ? "videos, " : "pictures, ") << presses);
      auto flow = open(videos);
      ASSERT_TRUE(flow);
      for (int press = 0; press < presses; ++press) {
        stage->finger(ui::TouchPhase::began, middle(flow->continueButtonView()));
        settle(0.02);
        stage->finger(ui::TouchPhase::ended, middle(flow->continueButtonView()));
        settle(0.05);  // well inside the slide
      }
      settle(1);
      if (presses == 4) {
        EXPECT_EQ(events(), all);
        EXPECT_EQ(Defaults().get<bool>(Defaults::Key::onboardingWasShowen), true);
        EXPECT_TRUE(std::dynamic_pointer_cast<TabBarViewController>(rootScreen()));
      } else {
        EXPECT_EQ(events(), Events(all.begin(), all.begin() + presses + 1));
        EXPECT_EQ(flow->currentIndex, presses);
        EXPECT_EQ(filledDot(*flow), presses);
        ASSERT_EQ(flow->pageViewController->children().size(), 1u);
        EXPECT_EQ(flow->pageViewController->children().front(),
                  flow->viewControllers()[static_cast<std::size_t>(presses)]);
        for (int i = 0; videos && i < 4; ++i)
          EXPECT_EQ(playing(flow->viewControllers()[static_cast<std::size_t>(i)]), i == presses)
              << "page " << i;
      }
      TearDown();
      SetUp();
    }
}

// Sideways turns of the wheel over the introduction with videos, one notch (40 points) each,
// `gaps` seconds apart: quick ones make one run, which turns one page; a turn that
// comes while the pager still settles after a run (or a slide of continue) starts a run from the
// page it brings. Once everything has come to rest the dots, the current page and the page the
// pager shows agree, and that page fills the pager with its video and its title.
TEST_F(IntroductionFlowTest, AfterAnyTurnsOfTheWheelTheDotsNameThePageOnScreen) {
  struct Case {
    const char* name;
    int from;      // the page the turns start on; -1: continue pressed on the first just before
    bool forward;  // towards the next page
    std::vector<double> gaps;
    int page;  // where it comes to rest
  };
  const Case cases[] = {
      {"one turn", 0, true, {}, 1},
      {"two, 50 ms apart", 0, true, {0.05}, 1},
      {"three, 50 ms apart", 0, true, {0.05, 0.05}, 1},
      {"a second while the first run settles", 0, true, {0.3}, 2},
      {"a third after the settling the second came in", 0, true, {0.4, 0.15}, 2},
      {"one turn back from a later page", 2, false, {}, 1},
      {"three back, 50 ms apart", 2, false, {0.05, 0.05}, 1},
      {"three back, the third after a settling", 2, false, {0.4, 0.15}, 0},
      {"three past the last page", 3, true, {0.05, 0.3}, 3},
      {"on while continue slides, and after", -1, true, {0.1, 0.1}, 2},
      {"back while continue slides", -1, false, {}, 0},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto flow = open<OnboardingStandartAnimatedViewController>();
    ASSERT_TRUE(flow);
    const ui::Point over{195, 300};
    if (c.from < 0) {
      stage->finger(ui::TouchPhase::began, middle(flow->continueButtonView()));
      settle(0.02);
      stage->finger(ui::TouchPhase::ended, middle(flow->continueButtonView()));
      settle(0.15);  // the slide to the second page is half-way
    } else {
      for (int i = 0; i < c.from; ++i) pressContinue(*flow);
      settle(1);
      ASSERT_EQ(flow->currentIndex, c.from);
    }
    const double step = c.forward ? 40 : -40;
    stage->wheel(over, {step, 0});
    for (double gap : c.gaps) {
      settle(gap);
      stage->wheel(over, {step, 0});
    }
    settle(2);
    EXPECT_EQ(flow->currentIndex, c.page);
    EXPECT_EQ(filledDot(*flow), c.page);
    auto& pager = *flow->pageViewController;
    ASSERT_EQ(pager.viewControllers().size(), 1u);
    const auto& shown = pager.viewControllers().front();
    EXPECT_EQ(shown, flow->viewControllers()[static_cast<std::size_t>(c.page)]);
    auto& page = dynamic_cast<OnboardingStandartAnimatedEmbedContentViewController&>(*shown);
    EXPECT_EQ(page.view().convert(page.view().bounds(), nullptr),
              pager.view().convert(pager.view().bounds(), nullptr))
        << "the page fills what the pager shows";
    EXPECT_EQ(pager.children().size(), 1u);
    EXPECT_TRUE(playing(shown));
    EXPECT_TRUE(page.playerView().player->currentFrame()) << "its picture";
    EXPECT_EQ(page.titleLabel->text(), page.viewModel->model.title);
    EXPECT_FALSE(page.titleLabel->text().empty());
    TearDown();
    SetUp();
  }
}

TEST_F(IntroductionFlowTest, PicturesTextsAndPlacesWithAndWithoutANotch) {
  struct Case {
    ui::DeviceProfile profile;
    double dotsBottom, descriptionBottom;
    const ImageResource& (*firstPicture)();
  };
  for (const Case& c :
       {Case{ui::DeviceProfile::phone(), 55, 173, Asset::paywallChargeLongImage},
        Case{ui::DeviceProfile::classic(), 31, 149, Asset::paywallChargeImage},
        Case{ui::DeviceProfile::tablet(), 55, 173, Asset::paywallChargeLongImage}}) {
    SCOPED_TRACE(c.profile.name);
    auto flow = open(c.profile);
    const double height = c.profile.screenSize.height;
    const ui::Rect dots = flow->pageIndicatorView().frame();
    EXPECT_EQ(height - dots.maxY(), c.dotsBottom);
    EXPECT_EQ(dots.width(), 4 * 13 + 3 * 5);
    const ui::Rect button = flow->continueButtonView().frame();
    EXPECT_EQ(button, (ui::Rect{30, dots.y() - 22 - 65, c.profile.screenSize.width - 60, 65}));
    EXPECT_TRUE(flow->closeButton().isHidden());
    EXPECT_FALSE(flow->activityIndicator().isAnimating());
    auto* page = dynamic_cast<OnboardingStandartEmbedContentViewController*>(
        flow->viewControllers()[0].get());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->imageView->image(), c.firstPicture().load());
    EXPECT_EQ(page->titleLabel->text(), LocalizationManager::shared().localized("charge"));
    EXPECT_EQ(height - page->descriptionLabel->frame().maxY(), c.descriptionBottom);
    EXPECT_EQ(page->descriptionLabel->frame().y() - page->titleLabel->frame().maxY(), 14);
    auto* last = dynamic_cast<OnboardingStandartEmbedContentViewController*>(
        flow->viewControllers()[3].get());
    EXPECT_EQ(last->viewModel->model.descriptions,
              LocalizationManager::shared().localized("alert_desc"));
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace sentrova
