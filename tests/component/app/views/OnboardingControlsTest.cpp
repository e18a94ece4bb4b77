// The onboarding's continue buttons and page dots on phone and tablet, and the pager's scroll-view
// lookup.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "extensions/ColorExtensions.h"
#include "extensions/PageViewControllerExtensions.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/PageViewController.h"
#include "support/Golden.h"
#include "support/ScriptRun.h"
#include "support/TestScene.h"
#include "views/ContionueButton.h"
#include "views/ContionueButtonNew.h"
#include "views/PaywallPageIndicatorView.h"
#include "views/PaywallPageIndicatorViewNew.h"

using namespace sentrova;
namespace ui = platform::ui;

namespace {

// Checks the layout of the old and new continue buttons and page dots under the phone and tablet
// device profiles, and the `scrollView` lookup on a `PageViewController`. `place` sets the current
// profile, launches a test scene with the view pinned 20 points from the top-left (optionally at a
// fixed width), then forces layout so frames can be read at once. The table tests loop over cases
// under `SCOPED_TRACE`, and `expectLook` compares a button with one `Look` row. The golden test
// builds one screen per profile through `ScriptRun` and compares its screenshot with a stored
// picture.
class OnboardingControlsTest : public TestSceneTest {
 protected:
  // Lays `view` out at the top of a screen of `profile`, `width` wide (0: its own width).
  void place(const std::shared_ptr<ui::View>& view, const ui::DeviceProfile& profile,
             double width) {
    // Set again here so that the scene and its layout run under the profile; callers also set it
    // before creating the view, because set-up reads it too.
    ui::DeviceProfile::setCurrent(profile);
    auto window = launchTestScene([&](ui::ViewController& screen) {
      screen.view().addSubview(view);
      view->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left().top().equalToSuperview().offset(20);
        if (width > 0) make.width().equalTo(width);
      });
    });
    // Resolves the constraints now, so `frame()` values read straight after `place` are final.
    window->layoutIfNeeded();
  }
};

// Expected values for one button style: `inset` is the gap between the button and its
// `containerView` on every side, `darkShown` tells whether the dark gradient is visible, and
// `color` is a hex string given to `colorFromHex`.
struct Look {
  double height, cornerRadius, border, inset, containerRadius;
  bool darkShown;
  const char* font;
  double fontSize;
  const char* color;
};

// Assumes the button was placed 300 wide. For `kMain` the container is {4, 4, 292, 57}, and the
// arrow is {227, 18, 44, 21}: 21 in from the container's right edge and centred vertically.
template <class Button>
void expectLook(Button& button, const Look& look) {
  EXPECT_DOUBLE_EQ(button.frame().height(), look.height);
  EXPECT_DOUBLE_EQ(button.layer().cornerRadius(), look.cornerRadius);
  EXPECT_DOUBLE_EQ(button.layer().borderWidth(), look.border);
  // The border colour is checked only when a border is drawn; `kDark` has none.
  if (look.border > 0) {
    EXPECT_EQ(button.layer().borderColor(), ui::Color::white());
  }
  EXPECT_EQ(button.backgroundColor(), ui::Color::clear());
  EXPECT_TRUE(button.layer().masksToBounds());
  EXPECT_EQ(button.containerView->frame(),
            (ui::Rect{look.inset, look.inset, 300 - 2 * look.inset, look.height - 2 * look.inset}));
  EXPECT_DOUBLE_EQ(button.containerView->layer().cornerRadius(), look.containerRadius);
  EXPECT_EQ(button.containerView->backgroundColor(), ui::Color::white());
  EXPECT_EQ(button.darkGradientImageView->isHidden(), !look.darkShown);
  EXPECT_EQ(button.darkGradientImageView->frame(), button.containerView->bounds());
  // The arrow starts hidden in every style; only the golden test shows it.
  EXPECT_TRUE(button.nextImageView->isHidden());
  EXPECT_EQ(
      button.nextImageView->frame(),
      (ui::Rect{300 - 2 * look.inset - 21 - 44, (look.height - 2 * look.inset - 21) / 2, 44, 21}));
  ASSERT_TRUE(button.titleLabel->font());
  EXPECT_EQ(button.titleLabel->font()->name(), look.font);
  EXPECT_DOUBLE_EQ(button.titleLabel->font()->size(), look.fontSize);
  EXPECT_EQ(button.titleLabel->textColor(), colorFromHex(look.color));
  EXPECT_EQ(button.titleLabel->text(), "Continue");
  // The title is centred in the container to within half a point.
  EXPECT_NEAR(button.titleLabel->frame().midX(), button.containerView->bounds().midX(), 0.5);
}

// Per the case table, the old buttons look the same on both profiles, and only the new main button
// switches to `kMainTablet` on a tablet.
const Look kMain{65, 24, 2, 4, 20, false, "ProximaNovaExCn-Extrabld", 38, "277DFF"};
const Look kMainTablet{100, 38, 4, 8, 32, false, "ProximaNovaExCn-Extrabld", 69, "277DFF"};
const Look kDark{60, 20, 0, 0, 20, true, "Onest-ExtraBold", 20, "000000"};

}  // namespace

TEST_F(OnboardingControlsTest, ContinueButtonsFollowTheirTableOnPhoneAndTablet) {
  struct Case {
    const char* what;
    const ui::DeviceProfile& profile;
    bool isNew;
    bool dark;
    const Look& look;
  };
  const Case cases[] = {
      {"main, phone", ui::DeviceProfile::phone(), false, false, kMain},
      {"main, tablet", ui::DeviceProfile::tablet(), false, false, kMain},
      {"dark, phone", ui::DeviceProfile::phone(), false, true, kDark},
      {"dark, tablet", ui::DeviceProfile::tablet(), false, true, kDark},
      {"new main, phone", ui::DeviceProfile::phone(), true, false, kMain},
      {"new main, tablet", ui::DeviceProfile::tablet(), true, false, kMainTablet},
      {"new dark, tablet", ui::DeviceProfile::tablet(), true, true, kDark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::DeviceProfile::setCurrent(c.profile);  // read when the button is set up
    if (c.isNew) {
      auto button = BaseView::create<ContionueButtonNew>(c.dark ? ContionueButtonNew::Style::dark
                                                                : ContionueButtonNew::Style::main);
      // Width 300 matches the 300 that `expectLook` hard-codes.
      place(button, c.profile, 300);
      expectLook(*button, c.look);
    } else {
      auto button = BaseView::create<ContionueButton>(c.dark ? ContionueButton::Style::dark
                                                             : ContionueButton::Style::main);
      place(button, c.profile, 300);
      expectLook(*button, c.look);
    }
  }
}

TEST_F(OnboardingControlsTest, DotsAreAsWideAsTheirPagesAndFillTheCurrentOne) {
  struct Case {
    const char* what;
    const ui::DeviceProfile& profile;
    bool isNew;
    int pages;
    ui::Size size;
    double dot, radius;
  };
  // The four phone dots are 13 each, so 52 of the 67 width, which leaves 5 for each of the 3 gaps.
  // The new tablet dots are 25, giving 100 of 130 and gaps of 10. Radius is half the dot. Zero and
  // negative counts give no dots and zero width, but the height stays 13.
  const Case cases[] = {
      {"4 pages", ui::DeviceProfile::phone(), false, 4, {67, 13}, 13, 6.5},
      {"4 pages on a tablet", ui::DeviceProfile::tablet(), false, 4, {67, 13}, 13, 6.5},
      {"no pages", ui::DeviceProfile::phone(), false, 0, {0, 13}, 13, 6.5},
      {"negative count", ui::DeviceProfile::phone(), false, -2, {0, 13}, 13, 6.5},
      {"new, phone", ui::DeviceProfile::phone(), true, 4, {67, 13}, 13, 6.5},
      {"new, tablet", ui::DeviceProfile::tablet(), true, 4, {130, 25}, 25, 12.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::DeviceProfile::setCurrent(c.profile);
    std::shared_ptr<PageIndicatorBody> dots;
    if (c.isNew)
      dots = BaseView::create<PaywallPageIndicatorViewNew>(c.pages);
    else
      dots = BaseView::create<PaywallPageIndicatorView>(c.pages);
    // Width 0 leaves the indicator at its own width, which is the value under test.
    place(dots, c.profile, 0);
    EXPECT_EQ(dots->frame().size, c.size);
    const auto& items = dots->stackView->subviews();
    // Clamped at zero, because a negative count is expected to create no dots at all.
    ASSERT_EQ(items.size(), static_cast<std::size_t>(std::max(0, c.pages)));
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Each dot's tag is its index.
      EXPECT_EQ(items[i]->tag, static_cast<int>(i));
      EXPECT_EQ(items[i]->frame().size, (ui::Size{c.dot, c.dot}));
      EXPECT_DOUBLE_EQ(items[i]->layer().cornerRadius(), c.radius);
      EXPECT_DOUBLE_EQ(items[i]->layer().borderWidth(), 1);
      EXPECT_EQ(items[i]->layer().borderColor(), ui::Color::white());
    }
    // Which dots are filled after each call (0 is the set-up's).
    auto filled = [&] {
      std::string marks;
      for (const auto& item : items)
        marks += item->backgroundColor() == ui::Color::white() ? 'o' : '.';
      return marks;
    };
    // The fill sequence runs only in the four-page cases; the others have no dots to check.
    if (c.pages != 4) continue;
    EXPECT_EQ(filled(), "o...");
    dots->setCurrentPage(2);
    EXPECT_EQ(filled(), "..o.");
    // Out-of-range pages (4 here, -1 below) leave every dot empty rather than clamping to the
    // nearest dot.
    dots->setCurrentPage(4);
    EXPECT_EQ(filled(), "....");
    dots->setCurrentPage(-1);
    EXPECT_EQ(filled(), "....");
    dots->setCurrentPage(0);
    EXPECT_EQ(filled(), "o...");
  }
}

// A default pager's first subview is the one `scrollView` returns; a pager holding only a plain
// view yields nullptr.
TEST_F(OnboardingControlsTest, PagerScrollViewIsTheFirstScrollingSubview) {
  ui::PageViewController pager;
  auto* found = scrollView(pager);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, pager.view().subviews().front().get());

  ui::PageViewController bare;
  while (!bare.view().subviews().empty()) bare.view().subviews().front()->removeFromSuperview();
  bare.view().addSubview(ui::View::make());
  EXPECT_EQ(scrollView(bare), nullptr);
}

using GoldenScreenshotOnboardingControls = OnboardingControlsTest;

TEST_F(GoldenScreenshotOnboardingControls, ContinueStylesAndDots) {
  for (bool tablet : {false, true}) {
    SCOPED_TRACE(tablet ? "tablet" : "phone");
    // Each profile runs against its own data folder.
    ScriptRun run{dataDir() / (tablet ? "tablet" : "phone")};
    run.profile = tablet ? ui::DeviceProfile::tablet() : ui::DeviceProfile::phone();
    auto makeRoot = [&] {
      return launchTestScene([&](ui::ViewController& screen) {
        auto& view = screen.view();
        view.setBackgroundColor(colorFromHex("1A4FCC"));
        // Phone screens use the old kinds and tablet screens the new ones; the golden names below
        // follow that split.
        std::shared_ptr<ContinueButtonBody> main, dark, arrow;
        std::shared_ptr<PageIndicatorBody> dots;
        if (tablet) {
          main = BaseView::create<ContionueButtonNew>(ContionueButtonNew::Style::main);
          dark = BaseView::create<ContionueButtonNew>(ContionueButtonNew::Style::dark);
          arrow = BaseView::create<ContionueButtonNew>(ContionueButtonNew::Style::dark);
          dots = BaseView::create<PaywallPageIndicatorViewNew>(4);
        } else {
          main = BaseView::create<ContionueButton>(ContionueButton::Style::main);
          dark = BaseView::create<ContionueButton>(ContionueButton::Style::dark);
          arrow = BaseView::create<ContionueButton>(ContionueButton::Style::dark);
          dots = BaseView::create<PaywallPageIndicatorView>(4);
        }
        // The third button differs from the dark one only by its visible arrow.
        arrow->nextImageView->setHidden(false);
        dots->setCurrentPage(1);
        // Buttons land at 120, 260 and 400, and the dots at 540.
        double top = 120;
        for (const auto& button : {main, dark, arrow}) {
          view.addSubview(button);
          button->makeConstraints([&](ui::ConstraintMaker& make) {
            make.left().right().equalToSuperview().inset(24);
            make.top().equalToSuperview().offset(top);
          });
          top += 140;
        }
        view.addSubview(dots);
        dots->makeConstraints([&](ui::ConstraintMaker& make) {
          make.centerX().equalToSuperview();
          make.top().equalToSuperview().offset(top);
        });
      });
    };
    ASSERT_EQ(run.run("screenshot continue.png\n", makeRoot), 0);
    auto shot = run.screenshot("continue.png");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matchesGolden(*shot, tablet ? "continue_new_tablet" : "continue_phone"));
  }
}
