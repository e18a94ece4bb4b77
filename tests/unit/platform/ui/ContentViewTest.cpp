/*
 * Checks that labels, images and buttons given no size are laid out at their natural size, and
 * that a button's size and title follow its title text, insets and touch state. Expected sizes
 * come from a local helper that measures the same text with the same font size and line limit, so
 * the tests hold the views to the text layout itself rather than to fixed numbers. Each test
 * starts from a reset simulation.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Runtime.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDispatcher.h"

using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

const char* kText = "Slide to arm the alarm and keep the phone where it is";

Size measured(const std::string& text, double size, int lines, double width) {
  gfx::TextLayout layout{
      gfx::AttributedString(text), {gfx::Font::named("Onest-Bold", size)}, {lines, false, 0}};
  return layout.measure(width);
}

class ContentViewTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::foundation::Simulation::reset(); }
};

}  // namespace

// Labels, images and buttons given no size take their natural size; a wrapping label takes the
// height of its text at the width the layout gives it.
TEST_F(ContentViewTest, NaturalSizesDriveTheLayout) {
  auto root = View::make({0, 0, 390, 844});
  auto title = std::make_shared<Label>();
  title->setFont(gfx::Font::named("Onest-Bold", 20));
  title->setText("History");
  auto body = std::make_shared<Label>();
  body->setFont(gfx::Font::named("Onest-Bold", 15));
  body->setNumberOfLines(0);
  body->setText(kText);
  auto image = std::make_shared<ImageView>(gfx::Image::named("1.1.1.image"));
  for (auto v : std::initializer_list<std::shared_ptr<View>>{title, body, image})
    root->addSubview(v);
  // With only left and top pinned at 17, the title's frame is origin (17, 17) plus its measured
  // single-line size.
  title->makeConstraints([](ConstraintMaker& m) { m.left().top().equalToSuperview().offset(17); });
  body->makeConstraints([&](ConstraintMaker& m) {
    m.top().equalTo(title->bottomAnchor()).offset(12);
    m.left().equalToSuperview().offset(20);
    // The fixed 150-point width is the width the body wraps at. Its height is then the
    // unlimited-lines measure at 150.
    m.width().equalTo(150);
  });
  image->makeConstraints([](ConstraintMaker& m) { m.center().equalToSuperview(); });
  root->layoutIfNeeded();

  Size titleSize = measured("History", 20, 1, gfx::TextLayout::kUnlimited);
  EXPECT_EQ(title->frame(), Rect({17, 17}, titleSize));
  Size bodySize = measured(kText, 15, 0, 150);
  // A height more than twice the one-line height means the text covers more than two lines at this
  // width, so the wrapping path is really exercised.
  EXPECT_GT(bodySize.height, measured(kText, 15, 1, 150).height * 2);  // it wraps
  EXPECT_EQ(body->frame().size.height, bodySize.height);
  EXPECT_EQ(image->frame().size, gfx::Image::named("1.1.1.image")->size());

  // New text gives a new natural size at the next layout.
  title->setText("History of alarms");
  root->layoutIfNeeded();
  EXPECT_EQ(title->frame().size, measured("History of alarms", 20, 1, gfx::TextLayout::kUnlimited));
  title->setText("");
  root->layoutIfNeeded();
  // Empty text measures to a zero size, so the title collapses to 0×0 at its pinned origin.
  EXPECT_EQ(title->frame().size, Size(0, 0));
}

TEST_F(ContentViewTest, ButtonSizesToItsTitleAndShowsItsStates) {
  auto root = View::make({0, 0, 390, 844});
  auto button = std::make_shared<Button>();
  button->titleLabel().setFont(gfx::Font::named("Onest-Bold", 17));
  button->setTitle("Terms of use");
  button->setTitle("Pressed", ControlState::highlighted);
  button->contentEdgeInsets = {5, 10, 5, 10};
  root->addSubview(button);
  button->makeConstraints([](ConstraintMaker& m) { m.center().equalToSuperview(); });
  root->layoutIfNeeded();
  Size text = measured("Terms of use", 17, 1, gfx::TextLayout::kUnlimited);
  // The content insets add 10 + 10 to the width and 5 + 5 to the height around the measured title,
  // while the title label itself keeps exactly the text size.
  EXPECT_EQ(button->frame().size, Size(text.width + 20, text.height + 10));
  EXPECT_EQ(button->titleLabel().frame().size, text);

  TouchDispatcher touches(*root);
  Point middle = button->frame().center();
  // A touch down in the middle highlights the button, which then shows the title set for the
  // highlighted state. Lifting it restores the normal title.
  touches.touchDown(middle);
  EXPECT_EQ(button->titleLabel().text(), "Pressed");
  touches.touchUp(middle);
  EXPECT_EQ(button->titleLabel().text(), "Terms of use");
}
