// The settings screen on the simulated device: the stored choices and their defaults, taps that
// store one choice and move only its mark, the slider's ends, the legal page sheet, and drags
// that scroll the page without choosing anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "assets/Asset.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/WebPageViewController.h"
#include "screens/settings/SettingsViewController.h"
#include "support/Golden.h"
#include "support/ScreenTest.h"
#include "views/BaseNavBarView.h"
#include "views/BubbleButton.h"

using namespace sentrova;
namespace ui = platform::ui;
namespace fd = platform::foundation;
using Mode = SettingsViewModel;

namespace {

// Fixture for the settings screen; each test starts from the defaults the shared screen-test setup
// leaves, and the helpers below read the screen's state and the stored bytes.
class SettingsScreenTest : public ScreenTest {
 protected:
  // Each call builds a new view model, so the screen reads whatever the defaults hold at that
  // moment; tests that change stored values open again to see them.
  std::shared_ptr<SettingsViewController> open() {
    return show(makeScreen<SettingsViewController>(std::make_shared<SettingsViewModel>()));
  }
  // Keeps the stack's order, so index 0 is the top row of its group.
  static std::vector<SettingsStackViewItem*> rows(ui::StackView& stack) {
    std::vector<SettingsStackViewItem*> out;
    for (auto& v : stack.arrangedSubviews())
      out.push_back(dynamic_cast<SettingsStackViewItem*>(v.get()));
    return out;
  }
  // Which rows of each group show the check mark, as "010|100|10".
  static std::string marks(SettingsViewController& screen) {
    std::string out;
    // Groups are joined in this order: activate-by, flash, vibration. So "010|100|10" means the
    // second activate-by row, the first flash row and the first vibration row are chosen.
    for (ui::StackView* stack :
         {&screen.activateByStackView.get(), &screen.flashModeStackView.get(),
          &screen.vibrationModeStackView.get()}) {
      if (!out.empty()) out += "|";
      for (auto* row : rows(*stack)) {
        // Besides building the string, this checks each row's icon against its selected flag, so a
        // row whose mark and state disagree fails here even when the string matches.
        EXPECT_EQ(row->checkBoxImageView->image(), row->selected
                                                       ? Asset::checkboxSelectedIcon().load()
                                                       : Asset::checkboxIcon().load());
        out += row->selected ? "1" : "0";
      }
    }
    return out;
  }
  static std::string stored(Defaults::Key key) {
    auto data = Defaults().get<fd::Data>(key);
    return data ? std::string(data->begin(), data->end()) : "<none>";
  }
};

TEST_F(SettingsScreenTest, NothingStoredShowsTheDefaultsAndBadValuesReadAsDefaultsUntouched) {
  auto screen = open();
  // With nothing stored, the mark string and the slider's 0.7 are the defaults that every later
  // case must fall back to.
  EXPECT_EQ(marks(*screen), "010|100|10");
  EXPECT_FLOAT_EQ(screen->sensitivitySliderView().value(), 0.7f);
  EXPECT_TRUE(matchesGolden(draw(), "settings_default"));

  struct Case {
    const char* name;
    float sensitivity;
    float shown;
  };
  // As the detectors read it: infinities are the ends of the range too.
  const float inf = std::numeric_limits<float>::infinity();
  // The slider shows the stored value clamped to 0..1, and NaN falls back to 0.7. For example, 3.0
  // shows 1.0, -1.0 shows 0.0, and -inf shows 0.0.
  for (const Case& c : {Case{"not a number", std::numeric_limits<float>::quiet_NaN(), 0.7f},
                        Case{"above the range", 3.0f, 1.0f}, Case{"below", -1.0f, 0.0f},
                        Case{"infinity", inf, 1.0f}, Case{"minus infinity", -inf, 0.0f}}) {
    SCOPED_TRACE(c.name);
    Defaults defaults;
    defaults.set(c.sensitivity, Defaults::Key::sensitivity);
    // Two brace bytes are not a stored choice, so the activate-by group must read as its default.
    defaults.set(fd::Data{'{', '}'}, Defaults::Key::activatedByMode);  // undecodable
    // A fresh screen per case, so both bad values are read at creation.
    auto again = open();
    EXPECT_FLOAT_EQ(again->sensitivitySliderView().value(), c.shown);
    EXPECT_EQ(marks(*again), "010|100|10");
    auto kept = defaults.get<float>(Defaults::Key::sensitivity);
    ASSERT_TRUE(kept);
    // NaN never equals itself, so that case is checked with isnan instead of ==.
    EXPECT_TRUE(std::isnan(c.sensitivity) ? std::isnan(*kept) : *kept == c.sensitivity)
        << "not rewritten until the slider moves";
    // Falling back to the default leaves the undecodable bytes in place.
    EXPECT_EQ(stored(Defaults::Key::activatedByMode), "{}");
  }
}

TEST_F(SettingsScreenTest, ATapStoresThatChoiceAloneAndASecondTapWritesNothing) {
  auto screen = open();
  // The third activate-by row stores takeOutOfPocket.
  auto pocket = rows(screen->activateByStackView.get())[2];
  tap(*pocket);
  EXPECT_EQ(stored(Defaults::Key::activatedByMode), R"({"takeOutOfPocket":{}})");
  EXPECT_EQ(marks(*screen), "001|100|10");
  // A tap in one group writes only that group's key.
  EXPECT_EQ(stored(Defaults::Key::flashMode), "<none>");
  EXPECT_EQ(stored(Defaults::Key::vibrationMode), "<none>");

  // Nothing is written for the stored choice, nor for the default when nothing is stored.
  auto file = fd::UserDefaults::standard().filePath();
  // With the defaults file gone, any write would create it again. The next two taps, on the row
  // already chosen and on the flash default while flash has nothing stored, must leave it absent.
  std::filesystem::remove(file);
  tap(*pocket);
  tap(*rows(screen->flashModeStackView.get())[0]);
  EXPECT_FALSE(std::filesystem::exists(file));

  // The second rows of the flash and vibration groups store discoMode and strongMode.
  tap(*rows(screen->flashModeStackView.get())[1]);
  tap(*rows(screen->vibrationModeStackView.get())[1]);
  EXPECT_EQ(stored(Defaults::Key::flashMode), R"({"discoMode":{}})");
  EXPECT_EQ(stored(Defaults::Key::vibrationMode), R"({"strongMode":{}})");
  EXPECT_EQ(marks(*screen), "001|010|01");
  EXPECT_TRUE(matchesGolden(draw(), "settings_changed"));
}

TEST_F(SettingsScreenTest, TheSliderStoresEachValueAndItsEnds) {
  auto screen = open();
  auto& slider = screen->sensitivitySliderView();
  // Window coordinates of the slider, used to aim the drags 40 points past each end.
  ui::Rect box = slider.convert(slider.bounds(), nullptr);
  ui::Rect track = slider.trackRect(slider.bounds());
  ui::Rect thumb = slider.thumbRect(slider.bounds(), track, slider.value());
  ui::Point grab = slider.convert(ui::Point{thumb.midX(), thumb.midY()}, nullptr);
  // Starting on the thumb's centre makes the drag move the slider. Going past the left end must
  // store exactly 0.0, not a value near it.
  drag(grab, {box.minX() - 40, grab.y});
  EXPECT_EQ(Defaults().get<float>(Defaults::Key::sensitivity), 0.0f);
  // The thumb moved with the value, so its centre is found again before the second drag.
  thumb = slider.thumbRect(slider.bounds(), track, slider.value());
  grab = slider.convert(ui::Point{thumb.midX(), thumb.midY()}, nullptr);
  drag(grab, {box.maxX() + 40, grab.y + 12});  // a little downwards: still the slider's
  EXPECT_EQ(Defaults().get<float>(Defaults::Key::sensitivity), 1.0f);
  // The 12-point downward part of the drag does not scroll the page.
  EXPECT_EQ(screen->scrollView->contentOffset().y, 0);
}

TEST_F(SettingsScreenTest, AVerticalDragOnARowScrollsAndChoosesNothing) {
  auto screen = open();
  auto motion = rows(screen->activateByStackView.get())[0];
  ui::Point from = centre(*motion);
  touches->touchDown(from);
  // Ten moves of 8 points, one frame apart, carry the finger 80 points up with layout after each,
  // so the scroll view can take the touch from the row.
  for (int i = 1; i <= 10; ++i) {
    fd::Simulation::advance(1.0 / 60);
    touches->touchMove({from.x, from.y - 8.0 * i});
    window->layoutIfNeeded();
  }
  EXPECT_GT(screen->scrollView->contentOffset().y, 1) << "the page follows the finger";
  touches->touchUp({from.x, from.y - 80});
  // Lets the scroll finish before checking that the lifted finger chose nothing.
  settle();
  EXPECT_EQ(stored(Defaults::Key::activatedByMode), "<none>");
  EXPECT_EQ(marks(*screen), "010|100|10");
}

TEST_F(SettingsScreenTest, ALegalLinkOpensItsPageInASheetAndDoneReturns) {
  auto screen = open();
  std::vector<std::string> opened;
  // Records each URL instead of opening it, and reports success.
  ui::Application::shared().urlOpener = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  tap(screen->privacyPolicyButton());
  auto* page = dynamic_cast<ui::WebPageViewController*>(container->presentedViewController());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->modalPresentationStyle, ui::ModalPresentationStyle::formSheet);
  EXPECT_EQ(page->url(), "https://sentrova.example/privacypolicy");
  // The tap passes its URL once to the application's opener as well as showing it in the sheet.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://sentrova.example/privacypolicy"}));
  EXPECT_TRUE(matchesGolden(draw(), "settings_legal_sheet"));
  tap(page->doneButton());
  EXPECT_EQ(container->presentedViewController(), nullptr);
  tap(screen->termsOfUseButton());
  ASSERT_NE(container->presentedViewController(), nullptr);
  EXPECT_EQ(opened.back(), "https://sentrova.example/termsofuse");
  // Cleared so later tests do not write into this test's local vector.
  ui::Application::shared().urlOpener = nullptr;
  // Opening and closing the sheets leaves every choice as it was.
  EXPECT_EQ(marks(*screen), "010|100|10");
}

// A finger pushes the page up as far as it goes: on the classic phone the whole page fits, so it
// springs back to the top; on a shorter screen it stops at its end. Either way the vibration group
// then shows with its 50-point margin above the links, which never move.
TEST_F(SettingsScreenTest, ThePageScrollsOnlyAsFarAsItsLastGroup) {
  // The classic profile cut to 480 points high, so the page no longer fits.
  ui::DeviceProfile shortScreen = ui::DeviceProfile::classic();
  shortScreen.name = "short";
  shortScreen.screenSize.height = 480;
  for (const auto* profile :
       std::vector<const ui::DeviceProfile*>{&ui::DeviceProfile::classic(), &shortScreen}) {
    SCOPED_TRACE(profile->name);
    ui::DeviceProfile::setCurrent(*profile);
    auto screen = open();
    auto& scroll = screen->scrollView.get();
    const ui::Rect links = screen->stackView().convert(screen->stackView().bounds(), nullptr);
    // The links sit 24 points above the screen's bottom on both profiles.
    EXPECT_EQ(links.maxY(), profile->screenSize.height - 24);
    const double room = scroll.bounds().height();
    const double page = screen->containerView->frame().height();
    // The scrollable height is exactly the container's height. If the page is 600 and the room
    // 400, the offset stops at 200; if the page fits, it stops at 0.
    EXPECT_EQ(scroll.contentSize().height, page);
    const double y = profile->screenSize.height * 0.7;
    // Three quick 250-point drags up push past any end the page can have.
    for (int i = 0; i < 3; ++i) drag({195, y}, {195, y - 250}, 0.3);
    settle(2);
    EXPECT_EQ(scroll.contentOffset().y, std::max(0.0, page - room)) << "the bounce over";
    auto& last = screen->vibrationModeStackView.get();
    const ui::Rect group = last.convert(last.bounds(), nullptr);
    const ui::Rect visible = scroll.convert(scroll.bounds(), nullptr);
    // Only a page taller than its room ends flush with the margin; one that fits may leave more
    // space below.
    if (page > room) {
      EXPECT_EQ(group.maxY() + 50, visible.maxY());
    } else {
      EXPECT_LE(group.maxY() + 50, visible.maxY());
    }
    // The links stay put while the page scrolls.
    EXPECT_EQ(screen->stackView().convert(screen->stackView().bounds(), nullptr), links);
  }
}

TEST_F(SettingsScreenTest, DefaultOnTheClassicPhoneAndTheTablet) {
  for (const auto* profile : {&ui::DeviceProfile::classic(), &ui::DeviceProfile::tablet()}) {
    SCOPED_TRACE(profile->name);
    ui::DeviceProfile::setCurrent(*profile);
    auto screen = open();
    // On each device the bar is the safe-area top plus 63 points.
    EXPECT_EQ(screen->navBarView().frame().height(), profile->safeAreaInsets.top + 63);
    EXPECT_TRUE(matchesGolden(draw(), "settings_default_" + profile->name));
  }
}

}  // namespace
