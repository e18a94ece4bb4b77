// The how-to guide pushed over a screen: where it sits under its title bar, its numbered rows with
// texts that wrap, a guide longer than the screen, and the way back.

#include <gtest/gtest.h>

#include <string>

#include "extensions/ColorExtensions.h"
#include "extensions/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "screens/howtouse/HowToUseViewController.h"
#include "services/LocalizationManager.h"
#include "support/PresentationTestScreen.h"
#include "support/ScreenTest.h"

using namespace sentrova;
namespace ui = platform::ui;

namespace {

class HowToUseTest : public ScreenTest {
 protected:
  // Runs the base teardown first, then installs no shared localization, so texts set by useTexts
  // do not carry into the next test.
  void TearDown() override {
    ScreenTest::TearDown();
    LocalizationManager::installShared(nullptr);
  }
  // Every text reads as its key; the step texts are `step` when given.
  static void useTexts(std::string step = {}) {
    LocalizationManager::Configuration c;
    c.preferredLanguages = {"en"};
    // The lambda captures step by value, so it stays valid after useTexts returns. For
    // "how_to_use_step_2", the 16-character prefix matches and step is returned. "HOW_TO_USE"
    // differs in case, so the title still reads as its key. A key shorter than 16 characters gives
    // a shorter substring, which never matches.
    c.resourceString = [step](std::string_view key) {
      if (!step.empty() && key.substr(0, 16) == "how_to_use_step_") return step;
      return std::string(key);
    };
    LocalizationManager::installShared(LocalizationManager::create(std::move(c)));
  }
  // The guide pushed over a root screen, as the main and history screens push it.
  std::shared_ptr<HowToUseViewController> open() {
    // Kept in the root field so the pushing screen stays alive and the back test can compare the
    // top of the stack with it.
    root = show(makeScreen<TestContentScreen>("root"));
    auto guide = makeScreen<HowToUseViewController>(std::make_shared<BaseViewModel>());
    root->router->push(guide, true);
    // Lets the animated push finish before any frame is read.
    settle(1);
    return guide;
  }
  // Row 0 is the introduction; rows 1 to 3 the steps, each a digit and a text.
  static ui::View& row(HowToUseViewController& guide, int i) {
    // The body must be the first subview of the content view. A cast to a reference throws
    // std::bad_cast on any other type, and at() throws on a missing row, so either failure ends
    // the test.
    auto& body = dynamic_cast<ui::StackView&>(*guide.contentView().subviews().front());
    return *body.arrangedSubviews().at(static_cast<std::size_t>(i));
  }
  // Within a step row, index 0 is the digit label and 1 is its text.
  static ui::Label& part(HowToUseViewController& guide, int step, int i) {
    auto& stack = dynamic_cast<ui::StackView&>(row(guide, step));
    return dynamic_cast<ui::Label&>(*stack.arrangedSubviews().at(static_cast<std::size_t>(i)));
  }
  std::shared_ptr<TestContentScreen> root;
};

TEST_F(HowToUseTest, TheGuideSitsUnderTheBarWithItsInsetsOnEachDevice) {
  useTexts();
  for (const auto* profile :
       {&ui::DeviceProfile::phone(), &ui::DeviceProfile::classic(), &ui::DeviceProfile::tablet()}) {
    SCOPED_TRACE(profile->name);
    ui::DeviceProfile::setCurrent(*profile);
    // Each profile pushes a fresh guide over a fresh root.
    auto guide = open();
    const ui::Rect bar = guide->navBarView().frame();
    const ui::Rect content = guide->contentView().frame();
    EXPECT_EQ(content.y(), bar.maxY());
    EXPECT_EQ(content.x(), 30);
    // With a 30-point left inset and width reduced by 50, the right margin is 20. For example, a
    // 390-point screen gives content from x 30 to 370.
    EXPECT_EQ(content.width(), profile->screenSize.width - 50);
    EXPECT_EQ(guide->navBarView().titleLabel->text(), "HOW_TO_USE");
    for (int step = 1; step <= 3; ++step) {
      SCOPED_TRACE(step);
      auto& digit = part(*guide, step, 0);
      auto& text = part(*guide, step, 1);
      EXPECT_EQ(digit.text(), std::to_string(step));
      EXPECT_EQ(rgba(digit.textColor()), rgba(colorFromHex("277DFF")));
      ASSERT_TRUE(digit.font());
      EXPECT_EQ(digit.font()->name(), UIFont::Onest::black);
      EXPECT_EQ(digit.font()->size(), 40);
      EXPECT_EQ(text.frame().minX() - digit.frame().maxX(), 20);
      EXPECT_EQ(text.text(), "how_to_use_step_" + std::to_string(step));
    }
  }
}

TEST_F(HowToUseTest, ALongStepWrapsAndItsRowGrows) {
  useTexts(
      "Slide the switch to the right and leave the phone where it is; the alarm sounds as soon "
      "as someone moves it, unplugs it or takes it out of your pocket.");
  auto guide = open();
  auto& first = part(*guide, 1, 1);
  const double width = guide->contentView().frame().width();
  EXPECT_LE(first.frame().maxX(), width) << "wraps within the row";
  EXPECT_GT(first.frame().height(), 3 * 14) << "on several lines, shown in full";
  // No row reaches below the top of the next one, so the grown row pushes the later rows down.
  for (int step = 1; step <= 2; ++step)
    EXPECT_LE(row(*guide, step).frame().maxY(), row(*guide, step + 1).frame().minY());
  EXPECT_GE(row(*guide, 1).frame().height(), first.frame().height());
}

TEST_F(HowToUseTest, AGuideLongerThanTheScreenRunsPastItsBottomWithoutScrolling) {
  std::string step;
  for (int i = 0; i < 40; ++i) step += "Keep the phone where it is and wait. ";
  useTexts(step);
  auto guide = open();
  EXPECT_GT(guide->contentView().frame().maxY(), guide->view().bounds().height());
  // Walks every ancestor of the content view, up to the view with no superview.
  for (ui::View* v = &guide->contentView(); v; v = v->superview())
    EXPECT_EQ(dynamic_cast<ui::ScrollView*>(v), nullptr);
}

TEST_F(HowToUseTest, BackPopsToTheScreenThatPushedItAndLetsItGo) {
  useTexts();
  std::weak_ptr<HowToUseViewController> weak;
  {
    auto guide = open();
    weak = guide;
    tap(guide->navBarView().backButton.get());
  }
  // Lets the pop animation finish before the stack is read.
  settle(1);
  EXPECT_EQ(container->nc->topViewController(), root.get());
  EXPECT_TRUE(weak.expired());
}

}  // namespace
