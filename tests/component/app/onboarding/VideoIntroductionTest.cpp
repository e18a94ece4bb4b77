// The introduction with videos: the video of each page on each device, only the page on screen
// playing (from its start when it comes in, paused at its start once it leaves, looping while
// shown), an end that arrives as its page leaves, the continue button's size per device, and the
// pages without their videos when the video libraries cannot be loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "extensions/ColorExtensions.h"
#include "onboarding/OnboardingStandartAnimatedViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/VideoLibraries.h"
#include "platform/media/VideoPlayer.h"
#include "services/LocalizationManager.h"
#include "support/AppLaunch.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
namespace fd = platform::foundation;
using Page = OnboardingStandartAnimatedEmbedContentViewController;

class VideoIntroductionTest : public AppLaunchTest {
 protected:
  std::shared_ptr<OnboardingStandartAnimatedViewController> open(
      const ui::DeviceProfile& profile = ui::DeviceProfile::phone()) {
    launch(profile);
    settle(0);
    auto screen =
        makeScreen<OnboardingStandartAnimatedViewController>(std::make_shared<BaseViewModel>());
    BaseRouter::setRoot(screen, false);
    settle(0.1);
    return std::dynamic_pointer_cast<OnboardingStandartAnimatedViewController>(rootScreen());
  }
  static Page& page(OnboardingIntroduction& flow, int i) {
    return dynamic_cast<Page&>(*flow.viewControllers()[static_cast<std::size_t>(i)]);
  }
  static bool playing(Page& p) {
    return p.playerView().player && p.playerView().player->isPlaying();
  }
  // Seconds into its clip of the picture a page shows (0 before its first picture).
  static double shownTime(Page& p) {
    const auto* picture = p.playerView().player->currentFrame();
    return picture ? picture->time : 0;
  }
  // A finger from `fromX` to `toX` across the middle of the screen, then let go.
  void drag(double fromX, double toX, double settleAfter = 0.6) {
    stage->finger(ui::TouchPhase::began, {fromX, 300});
    for (int step = 1; step <= 10; ++step) {
      settle(0.016);
      stage->finger(ui::TouchPhase::moved, {fromX + (toX - fromX) * step / 10, 300});
    }
    stage->finger(ui::TouchPhase::ended, {toX, 300});
    settle(settleAfter);
  }
};

TEST_F(VideoIntroductionTest, EachDeviceHasItsVideosAndTheLastDescription) {
  struct Case {
    ui::DeviceProfile profile;
    const char* prefix;
    const char* lastDescription;
    ui::Rect button;
  };
  for (const Case& c :
       {Case{ui::DeviceProfile::phone(), "OnbPhone", "alert_desc_phone", {30, 689, 330, 65}},
        Case{ui::DeviceProfile::tablet(), "OnbPad", "alert_desc", {110, 978, 600, 100}}}) {
    SCOPED_TRACE(c.profile.name);
    auto flow = open(c.profile);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(page(*flow, i).viewModel->model.videoName, c.prefix + std::to_string(i + 1));
      EXPECT_TRUE(page(*flow, i).playerView().player) << "every video is in the resources";
    }
    EXPECT_EQ(page(*flow, 3).viewModel->model.descriptions,
              LocalizationManager::shared().localized(c.lastDescription));
    EXPECT_EQ(flow->continueButtonView().frame(), c.button);
    EXPECT_TRUE(playing(page(*flow, 0)));
    TearDown();
    SetUp();
  }
}

TEST_F(VideoIntroductionTest, OnlyThePageOnScreenPlaysFromItsStart) {
  auto flow = open();
  auto& first = page(*flow, 0);
  auto& second = page(*flow, 1);
  settle(1);
  ASSERT_TRUE(playing(first));
  EXPECT_FALSE(second.playerView().player->isPlaying());
  drag(350, 40);
  EXPECT_EQ(flow->currentIndex, 1);
  EXPECT_FALSE(playing(first));
  EXPECT_EQ(shownTime(first), 0) << "paused at its start";
  EXPECT_TRUE(playing(second));
  // A slow drag that springs back leaves the page playing and the neighbour paused.
  drag(350, 320);
  EXPECT_TRUE(playing(second));
  EXPECT_FALSE(playing(page(*flow, 2)));
  settle(1);
  drag(40, 350);
  EXPECT_EQ(flow->currentIndex, 0);
  EXPECT_TRUE(playing(first));
  EXPECT_LT(shownTime(first), 1.0) << "from its start again";
  EXPECT_FALSE(playing(second));
}

TEST_F(VideoIntroductionTest, AVideoLoopsWhileItsPageIsShown) {
  auto flow = open();
  auto& first = page(*flow, 0);
  int ends = 0;
  auto token = fd::NotificationCenter::defaultCenter().addObserver(
      platform::media::VideoPlayer::kDidPlayToEnd, [&](const fd::Notification&) { ++ends; });
  settle(14);  // each clip lasts 3 to 6 s
  fd::NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_GE(ends, 2);
  EXPECT_TRUE(playing(first));
}

TEST_F(VideoIntroductionTest, AnEndArrivingAsItsPageLeavesDoesNotRestartIt) {
  auto flow = open();
  auto& first = page(*flow, 0);
  settle(0.5);
  // The end is already on its way on the main queue when the finger starts the page leaving.
  auto* player = first.playerView().player.get();
  fd::DispatchQueue::main().async([player] {
    fd::NotificationCenter::defaultCenter().post(
        platform::media::VideoPlayer::kDidPlayToEnd,
        std::any(static_cast<const platform::media::VideoPlayer*>(player)));
  });
  stage->finger(ui::TouchPhase::began, {350, 300});
  settle(0.016);
  stage->finger(ui::TouchPhase::moved, {330, 300});
  stage->finger(ui::TouchPhase::moved, {300, 300});
  settle(0.1);
  EXPECT_FALSE(playing(first));
  stage->finger(ui::TouchPhase::moved, {40, 300});
  stage->finger(ui::TouchPhase::ended, {40, 300});
  settle(1);
  EXPECT_EQ(flow->currentIndex, 1);
  EXPECT_FALSE(playing(first)) << "stays paused";
  EXPECT_EQ(shownTime(first), 0) << "at its start";
}

TEST_F(VideoIntroductionTest, WithoutTheVideoLibrariesEachPageShowsItsBackgroundAndOneLogLine) {
  namespace media = platform::media;
  auto names = media::VideoLibraries::installed();
  names.codec = "libsentrova-none.so.1";
  const auto libraries = media::VideoLibraries::load(names);
  ASSERT_FALSE(libraries);
  media::VideoPlayer::fileOpener = [&](const std::filesystem::path& file) {
    return media::openVideoFileWith(file, libraries);
  };
  struct Restore {
    ~Restore() { platform::media::VideoPlayer::fileOpener = nullptr; }
  } restore;
  fd::LogCapture log;
  auto flow = open();
  settle(1);
  drag(350, 40);
  settle(6);
  EXPECT_EQ(flow->currentIndex, 1);
  std::vector<std::string> failures;
  for (const auto& line : log.lines())
    if (line.find("PlayerView") != std::string::npos) failures.push_back(line);
  const std::string reason =
      ": cannot load the video libraries (libsentrova-none.so.1: cannot open shared object file: "
      "No such file or directory)";
  std::vector<std::string> expected;  // one line for each of the two pages that came on screen
  for (int i = 1; i <= 2; ++i)
    expected.push_back("PlayerView: cannot play OnbPhone" + std::to_string(i) + ".mp4" + reason);
  std::sort(failures.begin(), failures.end());
  EXPECT_EQ(failures, expected);
  EXPECT_FALSE(page(*flow, 1).playerView().player->currentFrame());
  // The page's gradient shows where the video would be: deep blue at the bottom, light at the top.
  const auto& shot = stage->bitmap();
  const double scale = stage->scale();
  const ui::Color top = colorFromHex("3EA2FF"), bottom = colorFromHex("0057FF");
  for (double y : {120.0, 300.0, 480.0}) {
    SCOPED_TRACE(y);
    const double t = y / stage->profile().screenSize.height;
    const auto pixel = shot.pixel(static_cast<int>(20 * scale), static_cast<int>(y * scale));
    EXPECT_NEAR(pixel.r, 255 * (top.red + (bottom.red - top.red) * t), 4);
    EXPECT_NEAR(pixel.g, 255 * (top.green + (bottom.green - top.green) * t), 4);
    EXPECT_NEAR(pixel.b, 255 * (top.blue + (bottom.blue - top.blue) * t), 4);
  }
}

}  // namespace
}  // namespace sentrova
