// The video view on the simulated runtime: starting from the beginning, its end observer, looping
// through `videoDidEnd`, a missing and a broken video, and the real onboarding clips drawn at one
// second (golden pictures).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Runtime.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/ConstraintMaker.h"
#include "support/FakeVideo.h"
#include "support/Golden.h"
#include "support/ScriptRun.h"
#include "support/TestScene.h"
#include "views/ContionueButtonNew.h"
#include "views/PaywallPageIndicatorViewNew.h"
#include "views/PlayerView.h"

using namespace sentrova;
namespace media = platform::media;
namespace ui = platform::ui;
using platform::foundation::LogCapture;
using platform::foundation::Simulation;

namespace {

// Drives `PlayerView` against fake videos. `useFakes` swaps the player's file opener so that
// resource videos open as 30-frame fakes that share `stats`. Tests move time with
// `Simulation::advance` and read the frame on screen through `FakeVideoDecoder::number`, so 0.6 s
// shows frame 18. `TearDown` restores the opener. The golden test never calls `useFakes`, so it
// plays the real clips.
class PlayerViewTest : public TestSceneTest {
 protected:
  // Shared with the fake opener; `opens` counts how many times a video was opened.
  std::shared_ptr<FakeVideoStats> stats = std::make_shared<FakeVideoStats>();
  // The broken-video test sets this before `useFakes`; with 10, the fake fails after frame 9.
  std::optional<int> failAt;

  // Resource videos open as one-second fakes.
  void useFakes() {
    media::VideoPlayer::fileOpener = [open = fakeVideoOpener(30, failAt, stats)](
                                         const std::filesystem::path&) { return open(); };
  }
  void TearDown() override {
    // Cleared so that later tests open real files.
    media::VideoPlayer::fileOpener = nullptr;
    TestSceneTest::TearDown();
  }
  static int shown(const PlayerView& view) {
    // With no player, nullptr is passed to `FakeVideoDecoder::number`.
    return FakeVideoDecoder::number(view.player ? view.player->currentFrame() : nullptr);
  }
};

}  // namespace

TEST_F(PlayerViewTest, PlaysFromTheStartEachTimeWithOneEndObserver) {
  useFakes();
  auto view = BaseView::create<PlayerView>("OnbPhone1");
  int ends = 0;
  view->videoDidEnd = [&] { ++ends; };
  ASSERT_TRUE(view->player);
  ASSERT_TRUE(view->playerLayer);
  EXPECT_EQ(view->playerLayer->superlayer(), &view->layer());
  EXPECT_FALSE(view->isSetted);
  Simulation::runUntilIdle();

  view->play();
  EXPECT_TRUE(view->isSetted);
  Simulation::advance(0.6);
  EXPECT_EQ(shown(*view), 18);
  view->play();  // again from the beginning
  EXPECT_EQ(shown(*view), 0);
  // Only 0.6 s into the restarted clip, so no end yet; the next 0.5 s passes its one-second end
  // once.
  Simulation::advance(0.6);
  EXPECT_EQ(ends, 0);
  Simulation::advance(0.5);
  EXPECT_EQ(ends, 1);  // one observer: one call per end
  Simulation::advance(2);
  EXPECT_EQ(ends, 1);  // the view itself does not loop
}

TEST_F(PlayerViewTest, LoopsWhenItsOwnerPlaysAgainOnEnd) {
  useFakes();
  auto view = BaseView::create<PlayerView>("OnbPhone1");
  int ends = 0;
  view->videoDidEnd = [&] {
    ++ends;
    view->play();
  };
  Simulation::runUntilIdle();
  view->play();
  // Replaying at each end: ends at 1, 2 and 3 s, then 0.5 s into the fourth pass, which is frame
  // 15.
  Simulation::advance(3.5);
  EXPECT_EQ(ends, 3);
  EXPECT_TRUE(view->player->isPlaying());
  EXPECT_EQ(shown(*view), 15);
  // Replays reuse the one opened video.
  EXPECT_EQ(stats->opens, 1);
}

TEST_F(PlayerViewTest, AMissingVideoStaysEmptyAndNeverHearsTheOthersEnds) {
  useFakes();
  LogCapture log;
  auto missing = BaseView::create<PlayerView>("OnbNowhere");
  auto present = BaseView::create<PlayerView>("OnbPhone1");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Ошибка: Видео не найдено"});
  EXPECT_FALSE(missing->player);
  EXPECT_FALSE(missing->playerLayer);
  int missingEnds = 0, presentEnds = 0;
  missing->videoDidEnd = [&] { ++missingEnds; };
  present->videoDidEnd = [&] {
    ++presentEnds;
    present->play();
  };
  missing->play();
  present->play();
  EXPECT_FALSE(missing->isSetted);
  // The present view loops once per second, so 10 ends in 10 s; the missing one hears none of
  // them.
  Simulation::advance(10);
  EXPECT_EQ(missingEnds, 0);
  EXPECT_EQ(presentEnds, 10);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PlayerViewTest, ABrokenVideoLogsOneLineAndIsNotRetried) {
  failAt = 10;
  useFakes();
  LogCapture log;
  auto view = BaseView::create<PlayerView>("OnbPhone1");
  int ends = 0;
  view->videoDidEnd = [&] {
    ++ends;
    view->play();
  };
  view->play();
  Simulation::advance(3);
  // The second play after the failure neither reopens the video nor adds a log line, as the checks
  // below require.
  view->play();
  Simulation::advance(3);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"PlayerView: cannot play OnbPhone1.mp4: broken picture"});
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(stats->opens, 1);
  EXPECT_EQ(shown(*view), 9);  // the last good picture stays
}

using GoldenScreenshotVideoPage = PlayerViewTest;

TEST_F(GoldenScreenshotVideoPage, OnboardingClipsAtOneSecond) {
  for (bool tablet : {false, true}) {
    SCOPED_TRACE(tablet ? "tablet" : "phone");
    ScriptRun run{dataDir() / (tablet ? "tablet" : "phone")};
    run.profile = tablet ? ui::DeviceProfile::tablet() : ui::DeviceProfile::phone();
    std::shared_ptr<PlayerView> video;
    auto makeRoot = [&] {
      return launchTestScene([&](ui::ViewController& screen) {
        auto& view = screen.view();
        video = BaseView::create<PlayerView>(tablet ? "OnbPad1" : "OnbPhone1");
        // Loops, so the clip is still playing when the screenshot is taken.
        video->videoDidEnd = [&] { video->play(); };
        auto button = BaseView::create<ContionueButtonNew>(ContionueButtonNew::Style::main);
        auto dots = BaseView::create<PaywallPageIndicatorViewNew>(4);
        for (const auto& part :
             std::initializer_list<std::shared_ptr<ui::View>>{video, button, dots})
          view.addSubview(part);
        video->makeConstraints([](ui::ConstraintMaker& make) { make.edges().equalToSuperview(); });
        button->makeConstraints([&](ui::ConstraintMaker& make) {
          make.left().right().equalToSuperview().inset(tablet ? 120 : 24);
          make.bottom().equalToSuperview().inset(tablet ? 80 : 60);
        });
        dots->makeConstraints([&](ui::ConstraintMaker& make) {
          make.centerX().equalToSuperview();
          // The dots sit 24 points above the button.
          make.bottom().equalTo(button->topAnchor()).offset(-24);
        });
        video->play();
      });
    };
    // The script waits one second of simulated time and then takes one screenshot; a zero result
    // means it ran through.
    ASSERT_EQ(run.run("wait 1\nscreenshot video.png\n", makeRoot), 0);
    EXPECT_TRUE(video->player->isPlaying());
    // The shown frame must be within 0.04 s of the one-second mark the golden pictures were taken
    // at.
    EXPECT_NEAR(video->player->currentFrame()->time, 1.0, 0.04);
    auto shot = run.screenshot("video.png");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matchesGolden(*shot, tablet ? "video_page_tablet" : "video_page_phone"));
  }
}
