// The alarm screen as the application shows it first (under the tab bar), driven by a finger on
// the headless stage: choosing and previewing sounds, the first-run tips, and the
// switch's header wired to the alarm engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Runtime.h"
#include "platform/host/SimulatedDevices.h"
#include "platform/host/Stage.h"
#include "platform/media/Camera.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "screens/find/FindViewController.h"
#include "screens/howtouse/HowToUseViewController.h"
#include "screens/main/MainFindTableViewCell.h"
#include "screens/main/MainViewController.h"
#include "screens/settings/SettingsViewController.h"
#include "screens/timer/TimerViewController.h"
#include "services/AppDelegate.h"
#include "services/DetectionService.h"
#include "services/TipFlags.h"
#include "support/AppLaunch.h"
#include "support/Golden.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
using platform::foundation::Simulation;
using Sound = MainViewModel::Sound;
using Key = Defaults::Key;

class MainViewControllerTest : public AppLaunchTest {
 protected:
  void SetUp() override {
    AppLaunchTest::SetUp();
    if (!tipsDue) skipTips();
  }

  void launch(const ui::DeviceProfile& profile = ui::DeviceProfile::phone()) {
    tabBar = toTabBar(profile);
    ASSERT_TRUE(tabBar);
    screen = tabBar->router->mainVC.ptr();
    settle(0.5);
  }
  std::shared_ptr<MainTableViewCell> row(Sound sound) {
    for (auto& cell : screen->tableView().visibleCells())
      if (auto main = std::dynamic_pointer_cast<MainTableViewCell>(cell))
        if (main->model() == sound) return main;
    return nullptr;
  }
  std::optional<Sound> stored() { return Defaults().getCodable<Sound>(Key::sound); }
  // Swipes the header's switch from end to end and waits (by default until a countdown would be
  // gone: it takes every tap while it is up).
  void swipeSwitch(bool on, double wait = 4) {
    auto& thumb = screen->headerView().switchView().swipeView.get();
    const ui::Point from = middle(thumb);
    const double distance = on ? 270 : -270;
    stage->finger(ui::TouchPhase::began, from);
    for (int i = 1; i <= 10; ++i) {
      settle(0.04);
      stage->finger(ui::TouchPhase::moved, {from.x + distance * i / 10, from.y});
    }
    stage->finger(ui::TouchPhase::ended, {from.x + distance, from.y});
    settle(wait);
  }
  static int count(const platform::foundation::LogCapture& log, std::string_view what) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.find(what) != std::string::npos;
    return n;
  }

  bool tipsDue = false;
  std::shared_ptr<TabBarViewController> tabBar;
  std::shared_ptr<MainViewController> screen;
};

TEST_F(MainViewControllerTest, ListsTenSoundsUnderTheHeaderWithTheStoredOneChosen) {
  launch();
  auto& table = screen->tableView();
  EXPECT_EQ(screen->navBarView().frame().height(), 137);
  EXPECT_EQ(table.tableHeaderView()->frame(), (ui::Rect{0, 0, 390, 120}));
  EXPECT_EQ(table.rectForRow({0, 0}).height(), 12);
  EXPECT_EQ(table.rectForRow({1, 0}).height(), 1);
  EXPECT_EQ(table.rectForRow({2, 0}).height(), 14);
  ASSERT_EQ(table.numberOfRows(3), 10);
  EXPECT_EQ(table.rectForRow({3, 0}), (ui::Rect{0, 147, 390, 79}));
  auto dog = row(Sound::dogBarking);
  ASSERT_TRUE(dog);
  EXPECT_TRUE(dog->isSelectedSound) << "nothing stored reads as the dog";
  EXPECT_EQ(dog->containerView().frame().height(), 59);
  EXPECT_TRUE(dog->isRaised()) << "its larger picture hangs over its neighbours";
  EXPECT_FALSE(row(Sound::catMeow)->isSelectedSound);
}

TEST_F(MainViewControllerTest, AStoredSoundThatCannotBeReadCountsAsTheDog) {
  const auto unreadable = platform::foundation::dataFromString(R"({"kazoo":{}})");
  Defaults().set(unreadable, Key::sound);
  launch();
  EXPECT_TRUE(row(Sound::dogBarking)->isSelectedSound);
  EXPECT_EQ(screen->headerView().selectedSound().selectedImage, &Asset::dogSelectedImage());
  tap(middle(row(Sound::dogBarking)->containerView()));
  EXPECT_EQ(Defaults().get<platform::foundation::Data>(Key::sound), unreadable)
      << "the dog counts as the stored sound: nothing is stored";
}

TEST_F(MainViewControllerTest, ChoosingASoundStoresItStopsTheAlarmAndRedraws) {
  launch();
  platform::foundation::LogCapture log;
  tap(middle(row(Sound::dogBarking)->containerView()));
  EXPECT_FALSE(stored()) << "the stored sound stores nothing";
  EXPECT_FALSE(log.contains("Stopping DetectionService")) << "and stops nothing";

  tap(middle(row(Sound::bells)->containerView()));
  EXPECT_EQ(stored(), Sound::bells);
  EXPECT_EQ(Defaults().get<platform::foundation::Data>(Key::sound),
            platform::foundation::dataFromString(R"({"bells":{}})"));
  EXPECT_TRUE(
      log.contains("Stopping DetectionService from source: MainTableViewCellDelegate selected"));
  EXPECT_TRUE(row(Sound::bells)->isSelectedSound);
  EXPECT_FALSE(row(Sound::dogBarking)->isSelectedSound);
  EXPECT_EQ(screen->headerView().selectedSound().selectedImage, &Asset::bellsSelectedImage());
}

TEST_F(MainViewControllerTest, APreviewPlaysOnceWithoutChoosingAndItsEndTurnsTheButtonBack) {
  launch();
  auto& audio = device().audio();
  tap(middle(row(Sound::hello)->playImageView.get()));
  ASSERT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(audio.played().back().file, "Hello.mp3");
  EXPECT_EQ(audio.played().back().numberOfLoops, 0);
  EXPECT_FALSE(stored()) << "a preview chooses nothing";
  EXPECT_TRUE(row(Sound::hello)->isPlayingSound);
  EXPECT_EQ(row(Sound::hello)->playImageView->image(), Asset::stopButtonClearBackIcon().load());

  settle(audio.played().back().duration + 0.5);
  EXPECT_FALSE(row(Sound::hello)->isPlayingSound) << "the end turns the button back";
  EXPECT_EQ(row(Sound::hello)->playImageView->image(), Asset::playButtonClearBackIcon().load());

  // While the alarm sounds, the end of its sound leaves the rows alone.
  tap(middle(row(Sound::hello)->playImageView.get()));
  DetectionService::shared().isActivated = true;
  screen->previewFinished();
  EXPECT_TRUE(screen->viewModel->isPlayingSound().has_value());
  DetectionService::shared().isActivated = false;
}

// What runs before a row's play, stop or choice ends first: the alarm (armed through the switch,
// the countdown gone) and the preview.
TEST_F(MainViewControllerTest, APlayAStopOrAChoiceEndsWhatRanBefore) {
  struct Case {
    const char* name;
    bool armed;
    std::optional<Sound> previewing;
    Sound row;
    bool onButton;  // the play or stop button, else the row itself
    const char* source;
    std::optional<Sound> previewAfter;
    std::optional<Sound> storedAfter;
  };
  const std::vector<Case> cases = {
      {"stop on the playing row", false, Sound::hello, Sound::hello, true, "stopTapped",
       std::nullopt, std::nullopt},
      {"a play while armed", true, std::nullopt, Sound::hello, true, "playTapped", Sound::hello,
       std::nullopt},
      {"a play during another preview", false, Sound::hello, Sound::policeCar, true, "playTapped",
       Sound::policeCar, std::nullopt},
      {"a choice during a preview", false, Sound::hello, Sound::bells, false, "selected",
       std::nullopt, Sound::bells},
      {"a choice while armed", true, std::nullopt, Sound::bells, false, "selected", std::nullopt,
       Sound::bells},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launch();
    auto& audio = device().audio();
    auto& header = screen->headerView();
    if (c.armed) {
      swipeSwitch(true);
      ASSERT_TRUE(header.switchView().isActivated);
      ASSERT_TRUE(DetectionService::shared().motionManager().isAccelerometerActive());
    }
    if (c.previewing) {
      tap(middle(row(*c.previewing)->playImageView.get()));
      ASSERT_EQ(audio.playing().size(), 1u);
    }
    platform::foundation::LogCapture log;
    auto target = row(c.row);
    ASSERT_TRUE(target);
    tap(c.onButton ? middle(target->playImageView.get()) : middle(target->containerView()));

    EXPECT_TRUE(log.contains(std::string("Stopping DetectionService from source: "
                                         "MainTableViewCellDelegate ") +
                             c.source));
    EXPECT_FALSE(header.switchView().isActivated);
    EXPECT_FALSE(DetectionService::shared().motionManager().isAccelerometerActive());
    EXPECT_EQ(screen->viewModel->isPlayingSound(), c.previewAfter);
    const auto playing = audio.playing();
    ASSERT_EQ(playing.size(), c.previewAfter ? 1u : 0u);
    if (c.previewAfter) {
      EXPECT_EQ(playing.front().file, std::string(fileName(*c.previewAfter)) + ".mp3");
    }
    for (Sound sound : {Sound::hello, Sound::policeCar, Sound::bells}) {
      EXPECT_EQ(row(sound)->isPlayingSound, sound == c.previewAfter) << caseName(sound);
    }
    EXPECT_EQ(stored(), c.storedAfter);
    TearDown();
    SetUp();
  }
}

// Every stop this screen sends names its source, puts the switch back and turns the torch off at
// once; the switch turned off and a tab change turn it off again 2 s later. (The simulated device
// has no torch: each torch-off says so in one line.)
TEST_F(MainViewControllerTest, EachStopOfTheScreenCarriesItsSourceAndTorchOff) {
  struct Case {
    const char* source;
    std::function<void()> act;
    bool delayedTorchOff;
  };
  auto tapRow = [this](Sound sound, bool button) {
    return [this, sound, button] {
      auto r = row(sound);
      ASSERT_TRUE(r);
      tap(button ? middle(r->playImageView.get()) : middle(r->containerView()));
    };
  };
  const std::vector<Case> cases = {
      {"main stateActivationStatusChanged", [this] { swipeSwitch(false, 0.5); }, true},
      {"tab bar changed", [this] { tap(middle(*tabBar->tabBarView().views()[1])); }, true},
      {"MainTableViewCellDelegate selected", tapRow(Sound::hello, false), false},
      {"MainTableViewCellDelegate playTapped", tapRow(Sound::hello, true), false},
      {"go to find", [this] { screen->openFind(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    launch();
    swipeSwitch(true);
    ASSERT_TRUE(screen->headerView().switchView().isActivated);
    platform::foundation::LogCapture log;
    c.act();
    settle(0.1);
    EXPECT_EQ(count(log, std::string("Stopping DetectionService from source: ") + c.source), 1);
    EXPECT_EQ(count(log, "Stopping DetectionService"), 1) << "one stop, no other";
    EXPECT_FALSE(screen->headerView().switchView().isActivated);
    EXPECT_EQ(count(log, "Torch is not available"), 1);
    settle(2);
    EXPECT_EQ(count(log, "Torch is not available"), c.delayedTorchOff ? 2 : 1);
    TearDown();
    SetUp();
  }
}

// The camera question comes at each appearance of the screen, not only the first, and only while
// nobody has answered it. Covered by another tab the screen stays in the window, so coming back
// to its tab is no new appearance; coming back from a screen pushed over it is.
TEST_F(MainViewControllerTest, TheCameraIsAskedForAtEveryAppearanceWhileUndetermined) {
  using platform::media::AuthorizationStatus;
  auto& camera = device().camera();
  camera.setAuthorizationStatus(AuthorizationStatus::notDetermined);
  camera.setAccessAnswer(false);
  launch();
  EXPECT_EQ(camera.accessRequests(), 1);
  EXPECT_EQ(platform::media::Camera::authorizationStatus(), AuthorizationStatus::denied);
  auto pushAndBack = [&] {
    screen->router->push(makeScreen<HowToUseViewController>(std::make_shared<BaseViewModel>()),
                         true);
    settle(1);
    screen->router->back();
    settle(1);
  };
  pushAndBack();
  EXPECT_EQ(camera.accessRequests(), 1) << "answered: not asked again";

  camera.setAuthorizationStatus(AuthorizationStatus::notDetermined);
  pushAndBack();
  EXPECT_EQ(camera.accessRequests(), 2) << "undetermined again: asked again";
  camera.setAuthorizationStatus(AuthorizationStatus::notDetermined);
  auto& items = tabBar->tabBarView().views();
  tap(middle(*items[1]));
  tap(middle(*items[0]));
  EXPECT_EQ(camera.accessRequests(), 2) << "the tab's return is no appearance";
  pushAndBack();
  EXPECT_EQ(camera.accessRequests(), 3);
}

// Nothing on the screen leads to these two routes; they are called here as their owners would.
TEST_F(MainViewControllerTest, TheSettingsAndFindRoutesPushTheirScreens) {
  launch();
  auto* navigation = screen->navigationController();
  ASSERT_TRUE(navigation);
  platform::foundation::LogCapture log;
  screen->navBarView().settingsButtonTappedSelector();
  settle(1);
  EXPECT_NE(dynamic_cast<SettingsViewController*>(navigation->topViewController()), nullptr);
  EXPECT_FALSE(log.contains("Stopping DetectionService")) << "the settings route stops nothing";
  navigation->popViewController(false);
  settle(0.5);
  ASSERT_EQ(navigation->topViewController(), tabBar.get());

  // A find row, were the list to hold one: its button takes the find route.
  screen->dataSource.push_back(MainViewController::Section::find());
  auto& table = screen->tableView();
  table.reloadData();
  const ui::IndexPath findRow{static_cast<int>(screen->dataSource.size()) - 1, 0};
  table.scrollToRow(findRow, false);
  settle(0.1);
  auto row = std::dynamic_pointer_cast<MainFindTableViewCell>(table.cellForRow(findRow));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->buttonView().frame().height(), 52);
  tap(middle(row->buttonView()));
  settle(1);
  EXPECT_TRUE(log.contains("Stopping DetectionService from source: go to find"));
  EXPECT_NE(dynamic_cast<FindViewController*>(navigation->topViewController()), nullptr);
}

TEST_F(MainViewControllerTest, ASwitchOfEachHeaderIsPutBackByAStopFromElsewhere) {
  launch();
  auto& header = screen->headerView();
  auto other = BaseView::create<MainHeaderView>(switchItamable(Sound::piano));
  for (auto* h : {&header, other.get()}) {
    h->switchView().isActivated = true;
  }
  DetectionService::shared().stop(
      {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false}, "elsewhere");
  settle(0.5);
  EXPECT_FALSE(header.switchView().isActivated);
  EXPECT_FALSE(other->switchView().isActivated);
  // A header that is gone is no longer told: its handler goes with it, the others stay.
  const void* gone = other.get();
  EXPECT_TRUE(DetectionService::shared().hasStoppedHandler(gone));
  other.reset();
  EXPECT_FALSE(DetectionService::shared().hasStoppedHandler(gone));
  header.switchView().isActivated = true;
  DetectionService::shared().stop(
      {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false}, "elsewhere");
  settle(0.5);
  EXPECT_FALSE(header.switchView().isActivated);
}

class MainViewControllerTipsTest : public MainViewControllerTest {
 protected:
  void SetUp() override {
    tipsDue = true;
    MainViewControllerTest::SetUp();
  }
};

TEST_F(MainViewControllerTipsTest, TheTipsComeOneAtATimeInOrder) {
  launch();
  auto& header = screen->headerView();
  ASSERT_TRUE(header.howToTipView) << "the first appearance shows the how-to tip";
  // Placed in the screen's full width, its text on one line.
  EXPECT_EQ(header.howToTipView->superview()->frame().width(), 390);
  EXPECT_LT(header.howToTipView->frame().height(), 60);
  EXPECT_FALSE(header.swipeTipView);
  EXPECT_FALSE(row(Sound::catMeow)->tipView);

  // Tapping the link sets its flag, dismisses the tip and opens the guide.
  tap(middle(header.howToUseButton.get()));
  EXPECT_TRUE(tipShowed(Key::howToTipShowed));
  EXPECT_EQ(header.howToTipView->state(), ui::TooltipView::State::dismissed);
  ASSERT_TRUE(screen->navigationController());
  EXPECT_EQ(screen->navigationController()->viewControllers().size(), 2u);
  screen->router->back();
  settle(1);

  // Back on the screen: the settings tip, drawn in the tab bar's view over its settings item.
  auto& bar = screen->navBarView();
  ASSERT_TRUE(bar.tipView);
  EXPECT_EQ(bar.tipView->superview(), &tabBar->view());
  EXPECT_FALSE(row(Sound::catMeow)->tipView);
  tap(middle(*bar.tipView));
  EXPECT_TRUE(tipShowed(Key::settingsTopTipShowed));
  EXPECT_EQ(tabBar->viewType, TabBarViewModel::ViewType::main) << "the tip opens nothing";

  // The next tip step (a tap on the chosen sound) brings the pick-sound tip.
  tap(middle(row(Sound::dogBarking)->containerView()));
  auto cat = row(Sound::catMeow);
  ASSERT_TRUE(cat->tipView);
  EXPECT_EQ(cat->tipView->text(), "Pick the sound of your alarm");
  tap(middle(*cat->tipView));
  EXPECT_TRUE(tipShowed(Key::soundsTipShowed));
  ASSERT_TRUE(header.swipeTipView) << "the tapped tip asks for the next one";

  // The first drag step dismisses the swipe tip and sets its flag.
  const ui::Point thumb = middle(header.switchView().swipeView.get());
  stage->finger(ui::TouchPhase::began, thumb);
  settle(0.02);
  stage->finger(ui::TouchPhase::moved, {thumb.x + 20, thumb.y});
  settle(0.02);
  stage->finger(ui::TouchPhase::moved, {thumb.x + 40, thumb.y});
  settle(0.02);
  stage->finger(ui::TouchPhase::ended, {thumb.x + 40, thumb.y});
  settle(0.5);
  EXPECT_TRUE(tipShowed(Key::swipeTipShowed));
  EXPECT_EQ(header.swipeTipView->state(), ui::TooltipView::State::dismissed);
}

// The how-to tip itself (not the link beneath it) does what the link does.
TEST_F(MainViewControllerTipsTest, TappingTheHowToTipStoresItsFlagAndOpensTheGuide) {
  launch();
  auto& header = screen->headerView();
  ASSERT_TRUE(header.howToTipView);
  settle(0.5);
  tap(middle(*header.howToTipView));
  EXPECT_TRUE(tipShowed(Key::howToTipShowed));
  ASSERT_TRUE(screen->navigationController());
  EXPECT_EQ(screen->navigationController()->viewControllers().size(), 2u);
  EXPECT_NE(
      dynamic_cast<HowToUseViewController*>(screen->navigationController()->topViewController()),
      nullptr);
}

// The pick-sound tip goes only to the cat row on screen; the classic phone's list can scroll it
// away. A second tip step while the row holds its tip takes the tip away.
TEST_F(MainViewControllerTipsTest, ThePickSoundTipNeedsTheCatRowOnScreen) {
  launch(ui::DeviceProfile::classic());
  auto& table = screen->tableView();
  table.setContentOffset({0, 400});
  settle(0.1);
  ASSERT_FALSE(row(Sound::catMeow)) << "scrolled away";
  storeTipShowed(Key::howToTipShowed);
  storeTipShowed(Key::settingsTopTipShowed);
  screen->showNextTipIfNeeded();
  for (auto& cell : table.visibleCells()) {
    if (auto sound = std::dynamic_pointer_cast<MainTableViewCell>(cell)) {
      EXPECT_FALSE(sound->tipView) << sound->titleLabel->text();
    }
  }
  EXPECT_FALSE(screen->headerView().swipeTipView) << "the swipe tip waits its turn";
  EXPECT_FALSE(tipShowed(Key::soundsTipShowed));

  table.setContentOffset({0, 0});
  settle(0.1);
  screen->showNextTipIfNeeded();
  auto cat = row(Sound::catMeow);
  ASSERT_TRUE(cat && cat->tipView);
  settle(0.5);
  EXPECT_EQ(cat->tipView->state(), ui::TooltipView::State::shown);
  screen->showNextTipIfNeeded();
  settle(0.5);
  EXPECT_EQ(cat->tipView->state(), ui::TooltipView::State::dismissed);
  EXPECT_TRUE(tipShowed(Key::soundsTipShowed)) << "dismissed counts as seen";
}

// The row that holds the pick-sound tip, scrolled away and reused for another sound, shows no tip
// there: reuse dismisses it (which counts as seen) and the row keeps it, so it is not made again.
TEST_F(MainViewControllerTipsTest, ARowReusedForAnotherSoundTakesItsTipAway) {
  storeTipShowed(Key::howToTipShowed);
  storeTipShowed(Key::settingsTopTipShowed);
  launch(ui::DeviceProfile::classic());
  auto cat = row(Sound::catMeow);
  ASSERT_TRUE(cat && cat->tipView);
  auto* tip = cat->tipView.get();
  auto& table = screen->tableView();
  for (double y = 10; y <= 440; y += 10) {  // to the end, a few points at a time
    table.setContentOffset({0, y});
    settle(0.02);
  }
  const auto visible = table.visibleCells();
  ASSERT_NE(std::find(visible.begin(), visible.end(), cat), visible.end())
      << "the cat's row came back for a sound further down";
  ASSERT_NE(cat->model(), Sound::catMeow);
  settle(0.5);
  EXPECT_EQ(cat->tipView.get(), tip) << "kept";
  EXPECT_EQ(tip->state(), ui::TooltipView::State::dismissed);
  EXPECT_TRUE(tipShowed(Key::soundsTipShowed));

  table.setContentOffset({0, 0});
  settle(0.1);
  screen->showNextTipIfNeeded();
  settle(0.5);
  for (auto& cell : table.visibleCells()) {
    if (auto sound = std::dynamic_pointer_cast<MainTableViewCell>(cell)) {
      EXPECT_TRUE(!sound->tipView || sound->tipView->state() == ui::TooltipView::State::dismissed)
          << sound->titleLabel->text();
    }
  }
  EXPECT_TRUE(screen->headerView().swipeTipView) << "the next tip instead";
}

// The countdown the engine asks for when it starts arming: a 145-point card centred over a faint
// dim, up until its third tick whatever the user does, then leaving with the platform's slide.
TEST_F(MainViewControllerTest, TheCountdownClosesItselfAtItsThirdTickWhateverHappens) {
  launch();
  screen->presentTimer();
  const double start = platform::foundation::Clock::monotonic();
  auto at = [&](double seconds) {
    settle(start + seconds - platform::foundation::Clock::monotonic());
  };
  std::shared_ptr<TimerViewController> timer;
  for (auto shown = window->rootViewController(); shown && !timer;
       shown = shown->presentedViewControllerPtr())
    timer = std::dynamic_pointer_cast<TimerViewController>(shown);
  ASSERT_TRUE(timer) << "shown at once";
  ASSERT_TRUE(timer->animationView->animation()) << "timer.json is in the resources";
  EXPECT_TRUE(timer->animationView->isAnimationPlaying());
  EXPECT_EQ(timer->containerView->layer().cornerRadius(), 24);
  at(0.5);
  EXPECT_EQ(timer->view().convert(timer->view().bounds(), nullptr),
            (ui::Rect{122.5, 349.5, 145, 145}));
  EXPECT_TRUE(matchesGolden(stage->bitmap(), "countdown_0_5"));

  tap({20, 20});
  DetectionService::shared().stop(
      {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false}, "elsewhere");
  at(2.5);
  EXPECT_TRUE(matchesGolden(stage->bitmap(), "countdown_2_5"));
  at(2.99);
  EXPECT_TRUE(timer->presentingViewController()) << "still up before 3 s";
  EXPECT_FALSE(timer->isBeingDismissed());
  EXPECT_EQ(timer->currentValue, 1);
  at(3.05);
  EXPECT_TRUE(timer->isBeingDismissed()) << "leaving from 3.0 s";
  settle(1);
  EXPECT_FALSE(timer->presentingViewController()) << "gone";
}

// The alarm screen's states on the phone: a sound chosen, a preview playing, the switch held half
// way, and the guide with its back tip.
TEST_F(MainViewControllerTest, GoldenStatesOfTheAlarmScreen) {
  launch();
  auto& table = screen->tableView();
  table.scrollToRow({3, 7}, false);
  settle(0.1);
  tap(middle(row(Sound::piano)->containerView()));
  settle(0.5);
  EXPECT_TRUE(matchesGolden(stage->bitmap(), "main_piano_chosen"));
  table.setContentOffset({0, 0});
  settle(0.1);

  tap(middle(row(Sound::hello)->playImageView.get()));
  settle(0.1);
  EXPECT_TRUE(matchesGolden(stage->bitmap(), "main_preview_playing"));

  const ui::Point thumb = middle(screen->headerView().switchView().swipeView.get());
  stage->finger(ui::TouchPhase::began, thumb);
  settle(0.02);
  for (double dx : {30.0, 60.0, 90.0}) {
    stage->finger(ui::TouchPhase::moved, {thumb.x + dx, thumb.y});
    settle(0.02);
  }
  EXPECT_TRUE(matchesGolden(stage->bitmap(), "main_switch_mid_drag"));
  stage->finger(ui::TouchPhase::ended, {thumb.x + 90, thumb.y});
  settle(0.5);

  screen->openHowToUse();
  settle(1);
  EXPECT_TRUE(matchesGolden(stage->bitmap(), "howto_back_tip"));
}

}  // namespace
}  // namespace sentrova
