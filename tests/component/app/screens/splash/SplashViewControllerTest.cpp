// The splash screen on the virtual clock with the two loading flags raised when a test says: the
// bar's steps, the moment it leaves, where it goes, and its layout on each device.

#include <gtest/gtest.h>

#include <optional>

#include "extensions/ColorExtensions.h"
#include "onboarding/OnboardingStandartAnimatedViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/Runtime.h"
#include "platform/outside/RecordingAnalyticsReporter.h"
#include "platform/ui/GradientLayer.h"
#include "screens/splash/SplashViewController.h"
#include "services/ExperimentService.h"
#include "services/LocalizationManager.h"
#include "support/AppLaunch.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
namespace fd = platform::foundation;
using fd::Simulation;

// Holds every request until the test answers it.
class HeldHttp : public fd::HttpClient {
 public:
  // Drops the request and keeps only its completion, so the caller waits until answer is called.
  void send(fd::HttpRequest,
            std::function<void(fd::Result<fd::HttpResponse>)> completion) override {
    held_.push_back(std::move(completion));
  }
  void answer(const std::string& body) {
    // Moving the list out first means completions that send new requests are held for the next
    // answer instead of joining this loop.
    auto held = std::move(held_);
    held_.clear();
    for (auto& completion : held) {
      completion(fd::HttpResponse{200, body});
    }
  }

 private:
  std::vector<std::function<void(fd::Result<fd::HttpResponse>)>> held_;
};

// A translations reply with no entries: it completes the load without changing any text.
constexpr const char* kEmptyPage = R"({"data":[]})";

// Runs the splash with both loading flags lowered, so each test decides when they rise.
class SplashViewControllerTest : public AppLaunchTest {
 protected:
  void SetUp() override {
    AppLaunchTest::SetUp();
    // The configuration flag starts lowered; TearDown raises it again for other tests.
    ExperimentService::shared().isLoaded = false;
    LocalizationManager::Configuration c;
    c.baseURL = "https://translations.test/api/v2/translations";
    c.preferredLanguages = {"en"};
    c.http = &http;
    // The translation manager sends through the held client, so its flag stays lowered until
    // http.answer runs.
    LocalizationManager::installShared(LocalizationManager::create(std::move(c)));
    platform::outside::AnalyticsReporter::install(reporter);
  }
  void TearDown() override {
    // The splash goes first: raising the flag below would otherwise let it check the texts'
    // flag once more, making a fresh translation manager whose start the next test never runs.
    splash.reset();
    AppLaunchTest::TearDown();
    ExperimentService::shared().isLoaded = true;
    LocalizationManager::installShared(nullptr);
    platform::outside::AnalyticsReporter::install(nullptr);
  }

  // Raises the flags `texts` and `configuration` seconds after the launch (negative: before it).
  void launchWithFlags(double texts, double configuration,
                       const ui::DeviceProfile& profile = ui::DeviceProfile::phone()) {
    // Launch time on the virtual clock, which at() measures from.
    start = Simulation::virtualTime();
    auto raiseTexts = [this] { http.answer(kEmptyPage); };
    auto raiseConfiguration = [] { ExperimentService::shared().isLoaded = true; };
    // A negative time raises the flag before launch. Otherwise the main queue raises it that many
    // virtual seconds after launch.
    if (texts < 0) raiseTexts();
    if (configuration < 0) raiseConfiguration();
    if (texts >= 0) fd::DispatchQueue::main().asyncAfter(texts, raiseTexts);
    if (configuration >= 0) fd::DispatchQueue::main().asyncAfter(configuration, raiseConfiguration);
    launch(profile);
    splash = std::dynamic_pointer_cast<SplashViewController>(window->rootViewController());
    ASSERT_TRUE(splash);
  }
  // Runs the clock to `t` seconds after the launch.
  void at(double t) { settle(start + t - Simulation::virtualTime()); }
  bool onSplash() const {
    return std::dynamic_pointer_cast<SplashViewController>(window->rootViewController()) != nullptr;
  }
  // The constraint's constant is the target width. It changes at once, while the drawn bar
  // animates toward it.
  double fill() const { return splash->progressView().progressViewWidthConstraint->constant(); }

  HeldHttp http;
  // Recorded analytics events, read to count how often the onboarding opens.
  std::shared_ptr<platform::outside::RecordingAnalyticsReporter> reporter =
      std::make_shared<platform::outside::RecordingAnalyticsReporter>();
  double start = 0;
  std::shared_ptr<SplashViewController> splash;
};

TEST_F(SplashViewControllerTest, LeavesHalfASecondAfterBothFlagsAndNotBeforeTheFirstSecond) {
  struct Case {
    const char* name;
    double texts, configuration;  // when each flag turns true
    double full;                  // when the bar fills
  };
  // Flags raised before the first second let the bar fill at 1 s. Later flags fill it when the
  // second one rises, at 5 s in both orders.
  for (const Case& c : {Case{"both before the splash", -1, -1, 1.0},
                        Case{"both before the first second", 0.3, 0.6, 1.0},
                        Case{"texts at 3 s, configuration at 5 s", 3, 5, 5},
                        Case{"configuration at 3 s, texts at 5 s", 5, 3, 5}}) {
    SCOPED_TRACE(c.name);
    launchWithFlags(c.texts, c.configuration);
    at(0.99);
    EXPECT_EQ(fill(), SplashProgressView::kInitialFillWidth) << "nothing before the first second";
    EXPECT_FALSE(splash->loadingImitated);
    at(1.01);
    EXPECT_TRUE(splash->loadingImitated);
    // 290 is the full bar. 87 is 0.3 of 290, where the first check leaves the bar while a flag is
    // still lowered.
    EXPECT_EQ(fill(), c.full == 1.0 ? 290 : 87);
    at(c.full - 0.01);
    EXPECT_EQ(fill(), c.full == 1.0 ? 290 : 87);
    at(c.full + 0.01);
    EXPECT_EQ(fill(), 290);
    // Checks 0.02 s either side of the moment the splash leaves, kLeaveDelay after the bar fills.
    at(c.full + SplashViewController::kLeaveDelay - 0.02);
    EXPECT_TRUE(onSplash());
    at(c.full + SplashViewController::kLeaveDelay + 0.02);
    EXPECT_TRUE(std::dynamic_pointer_cast<OnboardingStandartAnimatedViewController>(rootScreen()))
        << "a first launch goes to the default onboarding";
    // The cases share one test, so each starts from a fresh launch and fresh flags.
    TearDown();
    SetUp();
  }
}

TEST_F(SplashViewControllerTest, GoesToTheTabBarOnlyWhenTheOnboardingWasShown) {
  // Otherwise to the onboarding the configuration names, here the default one.
  for (std::optional<bool> shown :
       {std::optional<bool>{}, std::optional<bool>{false}, std::optional<bool>{true}}) {
    SCOPED_TRACE(shown ? (*shown ? "true" : "false") : "absent");
    // An absent value leaves the key unset, so only a stored true leads to the tab bar.
    if (shown) Defaults().set(*shown, Defaults::Key::onboardingWasShowen);
    launchWithFlags(-1, -1);
    at(1.6);
    const auto root = rootScreen();
    EXPECT_EQ(std::dynamic_pointer_cast<TabBarViewController>(root) != nullptr, shown == true);
    EXPECT_EQ(std::dynamic_pointer_cast<OnboardingStandartAnimatedViewController>(root) != nullptr,
              shown != true);
    // Compared as optionals, so the absent case must still read as absent afterwards.
    EXPECT_EQ(Defaults().get<bool>(Defaults::Key::onboardingWasShowen), shown)
        << "opening the onboarding stores nothing";
    TearDown();
    SetUp();
  }
}

TEST_F(SplashViewControllerTest, AFlagRaisedAgainAfterTheBarIsFullRoutesNoSecondTime) {
  launchWithFlags(-1, -1);
  at(1.2);
  // Raising the flag again after the bar is full must not route a second time.
  ExperimentService::shared().isLoaded = true;  // delivered again while leaving
  at(1.6);
  auto first = rootScreen();
  ASSERT_TRUE(std::dynamic_pointer_cast<OnboardingStandartAnimatedViewController>(first));
  at(3);
  EXPECT_EQ(rootScreen(), first);
  int opened = 0;  // each onboarding screen reports its first page once
  // One onboarding_1 event means the onboarding was opened only once.
  for (const auto& report : reporter->reports()) opened += report.event == "onboarding_1";
  EXPECT_EQ(opened, 1);
}

TEST_F(SplashViewControllerTest, FillIsItsShareOfTheBarAndGrowsFromWhereItIs) {
  // Flags at 100 s keep the splash on screen for the whole test.
  launchWithFlags(100, 100);
  at(1.5);  // the first check has moved the bar to 0.3
  auto& bar = splash->progressView();
  EXPECT_DOUBLE_EQ(bar.progressView->frame().width(), 87);
  struct Case {
    double progress, width;
  };
  // Progress over 1 clamps to the full 290 points. Going back to 0.3 shrinks the bar again, to 87.
  for (const Case& c : {Case{1.0, 290}, Case{1.5, 290}, Case{0.3, 87}}) {
    SCOPED_TRACE(c.progress);
    // The presentation layer gives the width now drawn, mid-animation, unlike the frame or the
    // constraint.
    const double before = bar.progressView->layer().presentation().bounds.width();
    bar.setProgress(c.progress);
    EXPECT_DOUBLE_EQ(fill(), c.width);
    settle(SplashProgressView::kAnimationDuration / 2);
    const double halfway = bar.progressView->layer().presentation().bounds.width();
    // Without a change there is nothing to be between, so the halfway check is skipped.
    if (before != c.width) {
      EXPECT_GT(halfway, std::min(before, c.width));
      EXPECT_LT(halfway, std::max(before, c.width));
    }
    settle(SplashProgressView::kAnimationDuration);
    EXPECT_DOUBLE_EQ(bar.progressView->frame().width(), c.width);
  }
}

TEST_F(SplashViewControllerTest, LayoutOnEachDevice) {
  struct Case {
    const ui::DeviceProfile& profile;
    double barBottom;
  };
  for (const Case& c :
       {Case{ui::DeviceProfile::phone(), 90}, Case{ui::DeviceProfile::classic(), 50},
        Case{ui::DeviceProfile::tablet(), 90}}) {
    SCOPED_TRACE(c.profile.name);
    // Answers any held request with a translation of the loading key; the label must still show
    // the application's own text.
    http.answer(R"({"data":[{"key":"loading","language":"en","text":"Translated"}]})");
    launchWithFlags(100, 100, c.profile);
    at(0.5);
    const ui::Size screen = c.profile.screenSize;
    const ui::Rect picture = splash->imageView().frame();
    // The picture is 356 points square, centred across, with its top one fifth of the way down the
    // screen.
    EXPECT_DOUBLE_EQ(picture.minX(), (screen.width - 356) / 2);
    EXPECT_NEAR(picture.minY(), screen.height / 5, 1e-9);
    EXPECT_DOUBLE_EQ(picture.width(), 356);
    EXPECT_NEAR(picture.height(), 356, 1e-9);
    const ui::Rect bar = splash->progressView().frame();
    // The 290 by 21 bar is centred, with its bottom barBottom points above the screen's bottom.
    EXPECT_EQ(bar, (ui::Rect{(screen.width - 290) / 2, screen.height - c.barBottom - 21, 290, 21}));
    // The fill starts 20 points wide before the first check.
    EXPECT_EQ(splash->progressView().progressView->frame(), (ui::Rect{0, 0, 20, 21}));
    EXPECT_DOUBLE_EQ(splash->label().frame().maxY(), bar.minY() - 10);
    EXPECT_DOUBLE_EQ(splash->label().frame().midX(), screen.width / 2);
    EXPECT_EQ(splash->label().text(), "Loading") << "the application's own text";
    // The gradient is the view's first sublayer, so it is drawn beneath everything else.
    auto* gradient =
        dynamic_cast<ui::GradientLayer*>(splash->view().layer().sublayers().front().get());
    ASSERT_TRUE(gradient) << "the lowest layer";
    EXPECT_EQ(gradient->frame(), c.profile.bounds());
    ASSERT_EQ(gradient->colors().size(), 2u);
    EXPECT_EQ(rgba(gradient->colors()[0]), rgba(colorFromHex("0057FF")));
    EXPECT_EQ(rgba(gradient->colors()[1]), rgba(colorFromHex("3EA2FF")));
    // The gradient runs from the bottom's middle to the top's middle, starting from the first
    // colour.
    EXPECT_EQ(gradient->startPoint(), (ui::Point{0.5, 1}));
    EXPECT_EQ(gradient->endPoint(), (ui::Point{0.5, 0}));
    EXPECT_EQ(splash->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent);
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace sentrova
