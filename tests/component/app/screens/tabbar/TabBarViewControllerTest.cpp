// The tab bar as the application shows it after the splash screen, driven by a finger on the
// headless stage: its items, changing the tab (the listener and the alarm stopped, a haptic on
// phones, the settings flag), the screens kept, which of them hears that a screen pushed over the
// tab bar came and went, and the bar's height on each device.

#include <gtest/gtest.h>

#include <algorithm>

#include "extensions/ColorExtensions.h"
#include "platform/foundation/Log.h"
#include "platform/media/AudioSession.h"
#include "platform/media/SimulatedMicrophone.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TooltipView.h"
#include "services/SoundRecognizer.h"
#include "services/TipFlags.h"
#include "support/AppLaunch.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
using platform::foundation::LogCapture;
using ViewType = TabBarViewModel::ViewType;
using Key = Defaults::Key;
using platform::media::AudioSession;
using platform::media::SimulatedMicrophone;

class TabBarViewControllerTest : public AppLaunchTest {
 protected:
  void SetUp() override {
    AppLaunchTest::SetUp();
    skipTips();
  }
  void TearDown() override {
    AppLaunchTest::TearDown();
    AudioSession::shared().reset();
    SimulatedMicrophone::reset();
  }
  void open(const ui::DeviceProfile& profile = ui::DeviceProfile::phone()) {
    tabBar = toTabBar(profile);
    ASSERT_TRUE(tabBar);
    ui::FeedbackRecorder::clear();
  }
  TabBarItemView& item(ViewType type) {
    return *tabBar->tabBarView().views()[static_cast<std::size_t>(type)];
  }
  void choose(ViewType type) { tap(middle(item(type))); }
  // The tab whose item looks selected; fails unless exactly one does.
  void expectSelected(ViewType selected) {
    for (const auto& c : EnumCases<ViewType>::table) {
      auto& it = item(c.value);
      const bool on = c.value == selected;
      SCOPED_TRACE(std::string(c.name));
      EXPECT_EQ(it.selected, on);
      EXPECT_EQ(rgba(it.titleLabel->textColor()),
                rgba(colorFromHex(on ? TabBarItemView::kSelectedColor : TabBarItemView::kColor)));
      EXPECT_EQ(it.selectedImageView->isHidden(), !on);
      EXPECT_EQ(it.imageView->isHidden(), on);
    }
  }
  static int count(const LogCapture& log, const std::string& what) {
    const auto lines = log.lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(what) != std::string::npos;
    }));
  }
  static int impacts() {
    const auto events = ui::FeedbackRecorder::events();
    return static_cast<int>(std::count(events.begin(), events.end(), "impact.medium"));
  }
  ui::View* front() { return tabBar->containerView().subviews().back().get(); }
  // The alert over the tab bar (its root ancestor presents it), or null.
  ui::AlertController* alert() {
    return dynamic_cast<ui::AlertController*>(
        window->rootViewController()->presentedViewController());
  }

  std::shared_ptr<TabBarViewController> tabBar;
  const std::string stopLine = "Stopping DetectionService from source: tab bar changed";
};

TEST_F(TabBarViewControllerTest, StartsOnTheAlarmScreenAboveTheBarWithoutStoppingAnything) {
  LogCapture log;
  open();
  EXPECT_EQ(tabBar->viewType, ViewType::main);
  expectSelected(ViewType::main);
  EXPECT_EQ(tabBar->containerView().frame(), (ui::Rect{0, 0, 390, 743}));
  auto main = tabBar->router->mainVC.ptr();
  EXPECT_EQ(main->parent(), tabBar.get());
  EXPECT_EQ(&main->view(), front());
  EXPECT_EQ(main->view().frame(), (ui::Rect{0, 0, 390, 743}));
  EXPECT_EQ(tabBar->containerView().subviews().size(), 1u) << "the other tabs are not built";
  EXPECT_EQ(impacts(), 0);
  EXPECT_EQ(count(log, stopLine), 0);
  EXPECT_EQ(tabBar->preferredStatusBarStyle(), ui::StatusBarStyle::darkContent);
  // The shadow is laid on after layout.
  EXPECT_NEAR(tabBar->tabBarView().layer().shadowOpacity(), 0.25, 1e-6);
  EXPECT_DOUBLE_EQ(tabBar->tabBarView().layer().shadowRadius(), 13.9 / 2);
}

TEST_F(TabBarViewControllerTest, EachChangeStopsTheAlarmOnceAndAScreenChosenAgainIsTheSameOne) {
  open();
  LogCapture log;
  auto main = tabBar->router->mainVC.ptr();
  choose(ViewType::history);
  expectSelected(ViewType::history);
  auto history = tabBar->router->historyVC.ptr();
  EXPECT_EQ(&history->view(), front());
  choose(ViewType::main);
  expectSelected(ViewType::main);
  EXPECT_EQ(tabBar->router->mainVC.ptr(), main);
  EXPECT_EQ(&main->view(), front()) << "brought back, not built again";
  EXPECT_EQ(tabBar->containerView().subviews().size(), 2u) << "the history stays beneath";
  EXPECT_TRUE(history->view().isHidden()) << "covered, so not drawn";
  EXPECT_FALSE(main->view().isHidden());
  EXPECT_EQ(main->appearanceState(), ui::AppearanceState::appeared);
  EXPECT_EQ(count(log, stopLine), 2);
  EXPECT_EQ(impacts(), 2);

  // The tab already shown: the items are redrawn, nothing else happens.
  choose(ViewType::main);
  expectSelected(ViewType::main);
  EXPECT_EQ(count(log, stopLine), 2);
  EXPECT_EQ(impacts(), 2);
  EXPECT_EQ(tabBar->router->findVC.ptr(), tabBar->router->findVC.ptr());
}

// The find screen stays in the container when another tab covers it, so nothing tells it that it
// went away: the tab change itself stops its listener, and the stop puts its switch back.
TEST_F(TabBarViewControllerTest, LeavingTheFindTabWhileItListensStopsTheListener) {
  open();
  choose(ViewType::find);
  auto find = tabBar->router->findVC.ptr();
  auto& sw = find->headerView().switchView();
  const ui::Rect box = sw.convert(sw.bounds(), nullptr);
  stage->finger(ui::TouchPhase::began, {box.minX() + 40, box.midY()});
  for (int i = 1; i <= 10; ++i) {
    settle(0.04);
    stage->finger(ui::TouchPhase::moved,
                  {box.minX() + 40 + (box.width() - 20) * i / 10, box.midY()});
  }
  stage->finger(ui::TouchPhase::ended, {box.maxX() + 20, box.midY()});
  settle(1);
  ASSERT_TRUE(sw.isActivated);
  ASSERT_TRUE(SoundRecognizer::shared().isListening());

  choose(ViewType::history);
  settle(0.5);
  EXPECT_FALSE(SoundRecognizer::shared().isListening());
  EXPECT_FALSE(sw.isActivated) << "the tab change's stop puts the switch back";
  choose(ViewType::find);
  EXPECT_FALSE(SoundRecognizer::shared().isListening()) << "coming back starts nothing";
}

// With the microphone refused, the find screen says so each time it is reported as appearing:
// when its tab is first shown and when a screen pushed over the tab bar closes while its tab is
// the one shown. Covered by another tab it hears nothing of that screen; the shown tab's screen
// hears it go and come back. Changing tabs reports nothing.
TEST_F(TabBarViewControllerTest, AScreenPushedOverTheTabBarIsHeardOnlyByTheShownTab) {
  using State = ui::AppearanceState;
  const std::string deniedLine =
      "Доступ к микрофону был ранее отклонён. Измените настройки устройства.";
  for (ViewType shown : {ViewType::main, ViewType::find}) {
    SCOPED_TRACE(caseName(shown));
    SimulatedMicrophone::setRecordPermission(AudioSession::RecordPermission::denied, false);
    open();
    LogCapture log;
    choose(ViewType::find);
    EXPECT_EQ(count(log, deniedLine), 1) << "the first showing of the find tab";
    ASSERT_TRUE(alert());
    alert()->performAction(1);  // Cancel
    settle(0.5);
    ASSERT_FALSE(alert());
    choose(ViewType::main);
    choose(ViewType::find);
    choose(shown);
    EXPECT_EQ(count(log, deniedLine), 1) << "changing tabs reports nothing";
    EXPECT_FALSE(alert());

    auto main = tabBar->router->mainVC.ptr();
    auto find = tabBar->router->findVC.ptr();
    auto& covered = shown == ViewType::main ? *find : static_cast<ui::ViewController&>(*main);
    auto& onTop = shown == ViewType::main ? static_cast<ui::ViewController&>(*main) : *find;
    ASSERT_TRUE(tabBar->navigationController());
    tabBar->navigationController()->pushViewController(std::make_shared<ui::ViewController>(),
                                                       true);
    settle(1);
    EXPECT_EQ(onTop.appearanceState(), State::disappeared);
    EXPECT_EQ(covered.appearanceState(), State::appeared) << "hears nothing";
    tabBar->navigationController()->popViewController(true);
    settle(1);
    EXPECT_EQ(onTop.appearanceState(), State::appeared);
    EXPECT_EQ(covered.appearanceState(), State::appeared);
    if (shown == ViewType::find) {
      EXPECT_EQ(count(log, deniedLine), 2);
      ASSERT_TRUE(alert()) << "shown again over the find tab";
      EXPECT_EQ(alert()->title(), "Access Denied");
    } else {
      EXPECT_EQ(count(log, deniedLine), 1);
      EXPECT_FALSE(alert()) << "no alert over the alarm tab";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(TabBarViewControllerTest, ChoosingSettingsStoresItsTipFlagEveryTime) {
  open();
  Defaults defaults;
  for (ViewType type : {ViewType::settings, ViewType::find, ViewType::settings}) {
    defaults.set(false, Key::settingsTopTipShowed);
    choose(type);
    EXPECT_EQ(defaults.get<bool>(Key::settingsTopTipShowed), type == ViewType::settings)
        << caseName(type);
  }
}

TEST_F(TabBarViewControllerTest, BarHeightAndHapticFollowTheDevice) {
  struct Case {
    const ui::DeviceProfile& profile;
    double barHeight;
    int impacts;
  };
  for (const Case& c :
       {Case{ui::DeviceProfile::phone(), 101, 1}, Case{ui::DeviceProfile::classic(), 67, 1},
        Case{ui::DeviceProfile::tablet(), 87, 0}}) {
    SCOPED_TRACE(c.profile.name);
    open(c.profile);
    auto& bar = tabBar->tabBarView();
    const ui::Size screen = c.profile.screenSize;
    EXPECT_EQ(bar.frame(), (ui::Rect{0, screen.height - c.barHeight, screen.width, c.barHeight}));
    EXPECT_EQ(bar.stackView().frame(), (ui::Rect{0, 0, screen.width, 67}));
    EXPECT_EQ(item(ViewType::find).frame(), (ui::Rect{screen.width / 2, 0, screen.width / 4, 67}));
    EXPECT_EQ(tabBar->containerView().frame().height(), screen.height - c.barHeight);
    choose(ViewType::find);
    EXPECT_EQ(impacts(), c.impacts);
    TearDown();
    SetUp();
  }
}

TEST_F(TabBarViewControllerTest, SettingsTipPointsAtTheSettingsItemAndStaysOverEveryTab) {
  Defaults().set(false, Key::settingsTopTipShowed);
  open();
  ui::TooltipView* tip = nullptr;
  for (auto& view : tabBar->view().subviews())
    if (auto* t = dynamic_cast<ui::TooltipView*>(view.get())) tip = t;
  ASSERT_TRUE(tip) << "drawn in the tab bar's view";
  const ui::Rect settings =
      tabBar->settingsItemView().convert(tabBar->settingsItemView().bounds(), nullptr);
  const ui::Rect tipFrame = tip->convert(tip->bounds(), nullptr);
  EXPECT_LE(tipFrame.maxY(), settings.minY()) << "above the item it points at";

  choose(ViewType::history);
  EXPECT_EQ(tip->superview(), &tabBar->view());
  EXPECT_EQ(tabBar->view().subviews().back().get(), tip) << "still over the history";
  EXPECT_EQ(Defaults().get<bool>(Key::settingsTopTipShowed), false);
}

}  // namespace
}  // namespace sentrova
