// The find screen on the simulated device: the stored choices and their defaults, choosing the
// whistle, the sensitivity row, the microphone permission on each appearance and at the switch,
// what a recognised sound does, and how the switch follows stops of the alarm.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/media/SimulatedMicrophone.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "screens/find/FindItemTableViewCell.h"
#include "screens/find/FindSensitivityTableViewCell.h"
#include "screens/find/FindViewController.h"
#include "services/DetectionService.h"
#include "services/SoundRecognizer.h"
#include "support/Golden.h"
#include "support/ScreenTest.h"
#include "views/BubbleView.h"

using namespace sentrova;
namespace ui = platform::ui;
namespace fd = platform::foundation;
using platform::media::AudioSession;
using platform::media::SimulatedMicrophone;
using Type = FindViewModel::FindByType;
using Permission = AudioSession::RecordPermission;

namespace {

class FindScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    AudioSession::shared().reset();
    SimulatedMicrophone::reset();
  }
  void TearDown() override {
    SoundRecognizer::shared().stopListening();
    DetectionService::shared().stop(
        {.notifyStopped = false, .resetActivated = true, .delayedTorchOff = false}, "test");
    fd::Simulation::runUntilIdle();
    AudioSession::shared().reset();
    SimulatedMicrophone::reset();
    ScreenTest::TearDown();
  }
  std::shared_ptr<FindViewController> open() {
    return show(makeScreen<FindViewController>(std::make_shared<FindViewModel>()));
  }
  static std::shared_ptr<FindItemTableViewCell> row(FindViewController& screen, int i) {
    return std::dynamic_pointer_cast<FindItemTableViewCell>(screen.tableView().cellForRow({4, i}));
  }
  static std::shared_ptr<FindSensitivityTableViewCell> sensitivityRow(FindViewController& s) {
    return std::dynamic_pointer_cast<FindSensitivityTableViewCell>(
        s.tableView().cellForRow({0, 0}));
  }
  static std::string stored() {
    auto data = Defaults().get<fd::Data>(Defaults::Key::findByType);
    return data ? std::string(data->begin(), data->end()) : "<none>";
  }
  // Swipes the header's switch from end to end.
  void swipe(FindViewController& screen, bool on) {
    auto& sw = screen.headerView().switchView();
    ui::Rect box = sw.convert(sw.bounds(), nullptr);
    double y = box.midY();
    if (on)
      drag({box.minX() + 40, y}, {box.maxX() + 20, y}, 0.4);
    else
      drag({box.maxX() - 40, y}, {box.minX() - 20, y}, 0.4);
    settle(1);
  }
  // What shows over the screen (its root ancestor, the container, presents for it).
  ui::AlertController* alertOn(FindViewController&) {
    return dynamic_cast<ui::AlertController*>(container->presentedViewController());
  }
};

TEST_F(FindScreenTest, NothingStoredShowsTheClapChosenAndTheSliderAtPointFour) {
  auto screen = open();
  EXPECT_EQ(screen->tableView().numberOfSections(), 5);
  std::vector<double> heights;
  for (int s = 0; s < 5; ++s)
    for (int r = 0; r < screen->tableView().numberOfRows(s); ++r)
      heights.push_back(screen->tableView().rectForRow({s, r}).height());
  EXPECT_EQ(heights, (std::vector<double>{30, 10, 1, 10, 79, 79}));
  EXPECT_TRUE(row(*screen, 0)->isSelectedType);
  EXPECT_TRUE(row(*screen, 0)->isRaised()) << "its picture stands over the row above";
  EXPECT_FALSE(row(*screen, 1)->isSelectedType);
  EXPECT_FLOAT_EQ(sensitivityRow(*screen)->sensitivitySliderView().value(), 0.4f);
  ui::Rect card =
      row(*screen, 1)->containerView().convert(row(*screen, 1)->containerView().bounds(), nullptr);
  EXPECT_EQ(card, (ui::Rect{18, card.y(), 354, 59}));
  EXPECT_EQ(screen->navBarView().frame().height(), 137);
  EXPECT_TRUE(matchesGolden(draw(), "find_default"));
}

TEST_F(FindScreenTest, ChoosingTheWhistleStoresItOnceAndRedrawsTheHeader) {
  auto screen = open();
  auto file = fd::UserDefaults::standard().filePath();
  tap(row(*screen, 0)->containerView());  // clap, already the default: nothing
  EXPECT_FALSE(std::filesystem::exists(file));
  tap(row(*screen, 1)->containerView());
  EXPECT_EQ(stored(), R"({"whistle":{}})");
  EXPECT_TRUE(row(*screen, 1)->isSelectedType);
  EXPECT_FALSE(row(*screen, 0)->isSelectedType);
  auto& header = screen->headerView();
  EXPECT_NEAR(header.selectedImageView->frame().width(), 124.6, 1e-9);
  EXPECT_EQ(header.selectedImageView->frame().height(), 98);
  EXPECT_EQ(header.switchView().selectedSound.activatedImage, &Asset::whistleTypeActivatedFull());
  std::filesystem::remove(file);
  tap(row(*screen, 1)->containerView());
  EXPECT_FALSE(std::filesystem::exists(file)) << "the stored type writes nothing";
  EXPECT_TRUE(matchesGolden(draw(), "find_whistle"));
}

// A stored sensitivity that is no number shows the default; one outside 0 to 1 shows at the
// nearer end. Showing it stores nothing.
TEST_F(FindScreenTest, AStoredSensitivityThatIsNoNumberOrOutOfRangeShowsSafely) {
  struct Case {
    const char* name;
    float stored;
    float shown;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {"nan", std::numeric_limits<float>::quiet_NaN(), 0.4f},
      {"inf", inf, 0.4f},
      {"-inf", -inf, 0.4f},
      {"above one", 1.5f, 1.0f},
      {"below zero", -0.5f, 0.0f},
      {"huge", 1e30f, 1.0f},
      {"in range", 0.7f, 0.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Defaults().set(c.stored, Defaults::Key::findSensitivity);
    fd::UserDefaults::standard().synchronize();
    const auto file = fd::UserDefaults::standard().filePath();
    std::filesystem::remove(file);
    auto screen = open();
    auto& slider = sensitivityRow(*screen)->sensitivitySliderView();
    EXPECT_FLOAT_EQ(slider.value(), c.shown);
    const ui::Rect track = slider.trackRect(slider.bounds());
    const ui::Rect thumb = slider.thumbRect(slider.bounds(), track, slider.value());
    EXPECT_GE(thumb.midX(), track.minX());
    EXPECT_LE(thumb.midX(), track.maxX());
    draw();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing stored";
    const auto kept = Defaults().get<float>(Defaults::Key::findSensitivity);
    ASSERT_TRUE(kept);
    if (std::isnan(c.stored)) {
      EXPECT_TRUE(std::isnan(*kept));
    } else {
      EXPECT_EQ(*kept, c.stored);
    }
  }
}

// The clap's picture (89 x 98 at scale 1.25) stands with its right edge on the switch's right
// edge and its centre 18.75 points above the switch's.
TEST_F(FindScreenTest, TheClapPictureSitsOnTheSwitchsRightEdgeAboveItsCentre) {
  auto screen = open();
  auto& header = screen->headerView();
  const ui::Rect picture = header.selectedImageView->frame();
  const ui::Rect sw = header.switchView().frame();
  EXPECT_EQ(picture.width(), 111.25);
  EXPECT_EQ(picture.height(), 122.5);
  EXPECT_EQ(picture.maxX(), sw.maxX());
  EXPECT_EQ(picture.midY(), sw.midY() - 18.75);
  EXPECT_EQ(header.selectedImageView->image(), Asset::clapTypeSelected().load());
}

TEST_F(FindScreenTest, TheSliderStoresEachValueAndReloadsNothing) {
  auto screen = open();
  screen->tableView().selectRow(ui::IndexPath{4, 1});  // a reload would clear it
  std::vector<float> seen;
  auto cell = sensitivityRow(*screen);
  auto& slider = cell->sensitivitySliderView();
  slider.addTarget(
      [&](ui::Control&) {
        seen.push_back(Defaults().get<float>(Defaults::Key::findSensitivity).value_or(-1));
      },
      ui::ControlEvent::valueChanged);
  ui::Rect track = slider.trackRect(slider.bounds());
  ui::Rect thumb = slider.thumbRect(slider.bounds(), track, slider.value());
  ui::Point grab = slider.convert(ui::Point{thumb.midX(), thumb.midY()}, nullptr);
  drag(grab, {grab.x + 60, grab.y});
  ASSERT_GT(seen.size(), 3u);
  EXPECT_EQ(seen.back(), slider.value());
  EXPECT_GT(slider.value(), 0.4f);
  EXPECT_EQ(screen->tableView().indexPathForSelectedRow(), (ui::IndexPath{4, 1}));
}

// The thumb is centred on the track at the top of its row, so its top stands above the row, in
// the header's space: it shows whole there at either end and in between, over the white header.
TEST_F(FindScreenTest, TheSensitivityThumbShowsWholeAboveItsRow) {
  for (float value : {0.0f, 0.4f, 1.0f}) {
    SCOPED_TRACE(value);
    Defaults().set(value, Defaults::Key::findSensitivity);
    auto screen = open();
    auto cell = sensitivityRow(*screen);
    auto& slider = cell->sensitivitySliderView();
    ui::Rect thumb = slider.convert(
        slider.thumbRect(slider.bounds(), slider.trackRect(slider.bounds()), slider.value()),
        nullptr);
    const double rowTop = cell->convert(cell->bounds(), nullptr).minY();
    ASSERT_LT(thumb.minY() + 3, rowTop) << "the thumb's ring rises above the row";
    const auto& picture = draw();
    // Above the row: the top of the thumb's blue ring; beside the thumb: the header's white.
    int ring = 0;
    for (int y = static_cast<int>(thumb.minY()); y < static_cast<int>(rowTop); ++y)
      for (int x = static_cast<int>(thumb.minX()); x < static_cast<int>(thumb.maxX()); ++x) {
        const auto p = picture.pixel(x, y);
        ring += p.b > 200 && p.r < 120;
      }
    EXPECT_GT(ring, 20) << "the header covers the top of the thumb";
    for (double x : {thumb.minX() - 4, thumb.maxX() + 4}) {
      const auto p = picture.pixel(static_cast<int>(x), static_cast<int>(thumb.minY()) + 2);
      EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << "at " << x;
    }
  }
}

TEST_F(FindScreenTest, TheMicrophoneIsCheckedAtEachAppearance) {
  struct Case {
    const char* name;
    Permission now;
    bool answer;
    bool alert;
  };
  const Case cases[] = {
      {"denied", Permission::denied, false, true},
      {"undetermined, then refused", Permission::undetermined, false, true},
      {"undetermined, then granted", Permission::undetermined, true, false},
      {"granted", Permission::granted, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedMicrophone::setRecordPermission(c.now, c.answer);
    fd::LogCapture log;
    auto screen = open();
    EXPECT_EQ(alertOn(*screen) != nullptr, c.alert);
    if (c.now == Permission::denied) {
      const auto& lines = log.lines();
      EXPECT_NE(std::find(lines.begin(), lines.end(),
                          "Доступ к микрофону был ранее отклонён. Измените настройки устройства."),
                lines.end());
    }
    if (!c.alert) continue;
    alertOn(*screen)->performAction(1);  // Cancel
    settle();
    // A screen pushed over it and closed again: it appears again, and so does the alert.
    SimulatedMicrophone::setRecordPermission(Permission::denied, false);
    container->nc->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    container->nc->popViewController(false);
    settle();
    ASSERT_NE(alertOn(*screen), nullptr);
    EXPECT_EQ(alertOn(*screen)->title(), "Access Denied");
    EXPECT_EQ(alertOn(*screen)->message(), "Please allow access to your microphone in settings");
    fd::LogCapture opened;
    alertOn(*screen)->performAction(0);  // OK: the settings link, which only logs
    settle();
    EXPECT_EQ(container->presentedViewController(), nullptr);
    EXPECT_EQ(opened.lines().size(), 1u);
  }
}

TEST_F(FindScreenTest, SwipedOnWithoutAMicrophoneTheSwitchGoesBackAndTheAlertShows) {
  auto screen = open();
  SimulatedMicrophone::setRecordPermission(Permission::denied, false);
  swipe(*screen, true);
  EXPECT_FALSE(SoundRecognizer::shared().isListening());
  EXPECT_FALSE(screen->headerView().switchView().isActivated);
  ASSERT_NE(alertOn(*screen), nullptr);
  EXPECT_EQ(alertOn(*screen)->title(), "Access Denied");
  EXPECT_TRUE(matchesGolden(draw(), "find_microphone_alert"));
}

// "Access Denied" only where a microphone is there and access was refused; a machine without
// one is told so, at each appearance and when the switch is swiped on, whatever the permission.
TEST_F(FindScreenTest, WithoutAnyMicrophoneTheAlertSaysThatNoneWasFound) {
  struct Case {
    const char* name;
    bool input;
    Permission permission;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"no input", false, Permission::granted, "No Microphone",
       "No microphone was found. Without a microphone, this mode cannot hear a clap or a "
       "whistle."},
      {"no input, access refused before", false, Permission::denied, "No Microphone",
       "No microphone was found. Without a microphone, this mode cannot hear a clap or a "
       "whistle."},
      {"an input, access refused", true, Permission::denied, "Access Denied",
       "Please allow access to your microphone in settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedMicrophone::reset();
    if (!c.input) SimulatedMicrophone::setFormat({0, 0});
    SimulatedMicrophone::setRecordPermission(c.permission, false);
    auto screen = open();
    for (const char* when : {"appearing", "swiped on"}) {
      SCOPED_TRACE(when);
      auto* alert = alertOn(*screen);
      ASSERT_NE(alert, nullptr);
      EXPECT_EQ(alert->title(), c.title);
      EXPECT_EQ(alert->message(), c.message);
      // Without a microphone the settings page cannot help: "OK" alone, which only closes.
      ASSERT_EQ(alert->actions().size(), c.input ? 2u : 1u);
      alert->performAction(alert->actions().size() - 1);
      settle();
      ASSERT_EQ(alertOn(*screen), nullptr);
      if (std::string(when) == "appearing") swipe(*screen, true);
    }
    EXPECT_FALSE(SoundRecognizer::shared().isListening());
    EXPECT_FALSE(screen->headerView().switchView().isActivated);
  }
}

TEST_F(FindScreenTest, ARecognisedSoundOfTheChosenKindSetsOffTheAlarm) {
  auto screen = open();
  swipe(*screen, true);
  ASSERT_TRUE(screen->headerView().switchView().isActivated);
  ASSERT_TRUE(SoundRecognizer::shared().isListening());
  EXPECT_TRUE(matchesGolden(draw(), "find_listening"));
  auto& recognizer = SoundRecognizer::shared();
  recognizer.analysisQueue().async([&] { recognizer.detected(Type::whistle); });
  settle();
  EXPECT_TRUE(recognizer.isListening()) << "a whistle is ignored while the clap is chosen";
  EXPECT_FALSE(Defaults().get<std::vector<fd::Date>>(Defaults::Key::history));
  recognizer.analysisQueue().async([&] { recognizer.detected(Type::clap); });
  settle();
  EXPECT_FALSE(recognizer.isListening());
  EXPECT_TRUE(DetectionService::shared().isActivated);
  EXPECT_EQ(Defaults().get<std::vector<fd::Date>>(Defaults::Key::history)->size(), 1u);
  EXPECT_TRUE(screen->headerView().switchView().isActivated) << "still shows active";

  fd::LogCapture log;
  swipe(*screen, false);  // swiping off stops the alarm
  EXPECT_FALSE(DetectionService::shared().isActivated);
  bool logged = false;
  for (const auto& line : log.lines())
    logged = logged || line.find(FindHeaderView::kStopSource) != std::string::npos;
  EXPECT_TRUE(logged);
  // The switch turned off turns the torch off at once and again 2 s later (the simulated device
  // has no torch: each torch-off says so in one line).
  auto torchOffs = [&] {
    const auto lines = log.lines();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Torch is not available") != std::string::npos;
    });
  };
  EXPECT_EQ(torchOffs(), 1);
  settle(1);
  EXPECT_EQ(torchOffs(), 2);
}

TEST_F(FindScreenTest, DisappearingStopsTheListenerAndAStopElsewhereResetsTheSwitch) {
  auto screen = open();
  swipe(*screen, true);
  container->nc->pushViewController(std::make_shared<ui::ViewController>(), false);
  settle();
  EXPECT_FALSE(SoundRecognizer::shared().isListening());
  EXPECT_TRUE(screen->headerView().switchView().isActivated) << "the switch keeps its look";
  container->nc->popViewController(false);
  settle();

  // A stop with notification (a tab change, the automatic stop) puts the switch back without
  // the switch reporting a change, so no second stop is sent.
  fd::LogCapture log;
  DetectionService::shared().stop(
      {.notifyStopped = true, .resetActivated = true, .delayedTorchOff = false}, "tab change");
  settle();
  EXPECT_FALSE(screen->headerView().switchView().isActivated);
  for (const auto& line : log.lines())
    EXPECT_EQ(line.find(FindHeaderView::kStopSource), std::string::npos) << line;
}

TEST_F(FindScreenTest, DefaultOnTheClassicPhoneAndTheTablet) {
  for (const auto* profile : {&ui::DeviceProfile::classic(), &ui::DeviceProfile::tablet()}) {
    SCOPED_TRACE(profile->name);
    ui::DeviceProfile::setCurrent(*profile);
    auto screen = open();
    EXPECT_EQ(screen->navBarView().frame().height(), profile->safeAreaInsets.top + 90);
    EXPECT_TRUE(matchesGolden(draw(), "find_default_" + profile->name));
  }
}

}  // namespace
