// Text fields with the simulated keyboard, and the activity indicator.

#include <gtest/gtest.h>

#include "extensions/ViewExtensions.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchDispatcher.h"
#include "views/KeyboardTracker.h"

using namespace platform::ui;
using platform::foundation::Simulation;

namespace {

TEST(TextField, TapBringsTheNumberPadAndEndingEditingTakesItAway) {
  Simulation::reset();
  auto root = View::make({0, 0, 390, 844});
  auto field = std::make_shared<TextField>(Rect{20, 100, 200, 40});
  field->keyboardType = KeyboardType::numberPad;
  root->addSubview(field);
  std::vector<std::string> events;
  field->addTarget([&](Control&) { events.push_back("begin"); }, ControlEvent::editingDidBegin);
  field->addTarget([&](Control&) { events.push_back("changed:" + field->text()); },
                   ControlEvent::editingChanged);
  field->addTarget([&](Control&) { events.push_back("end"); }, ControlEvent::editingDidEnd);
  sentrova::KeyboardTracker tracker;
  std::vector<double> heights;
  tracker.start([&](const sentrova::Keyboard& k, bool) { heights.push_back(k.height); });

  TouchDispatcher touches(*root);
  touches.touchDown({50, 120});
  touches.touchUp({50, 120});
  EXPECT_TRUE(field->isFirstResponder());
  field->insertText("1a2");  // a number pad has no letters
  field->deleteBackward();
  field->insertText("x");  // nothing to take: no change
  sentrova::tapGestureSelector(*root);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(field->text(), "1");
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "changed:12", "changed:1", "end"}));
  // Four notifications each way: the raised keyboard is reported once, every lowered one is.
  double pad = TextField::keyboardHeight(KeyboardType::numberPad);
  EXPECT_EQ(heights, (std::vector<double>{pad, 0, 0, 0, 0}));
}

TEST(TextField, SecureEntryShowsBulletsPerCharacter) {
  TextField field;
  field.setSecureTextEntry(true);
  field.setText(
      "a\xC3\xA9"
      "1");  // three characters, four bytes
  const auto& label = dynamic_cast<const Label&>(*field.subviews().front());
  EXPECT_EQ(label.text(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
  EXPECT_EQ(field.text(),
            "a\xC3\xA9"
            "1");
}

TEST(ActivityIndicatorView, TurnsWhileAnimatingAndHidesWhenStopped) {
  Simulation::reset();
  auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::large);
  EXPECT_TRUE(spinner->isHidden());
  spinner->startAnimating();
  EXPECT_FALSE(spinner->isHidden());
  Simulation::advance(ActivityIndicatorView::kStepInterval * 3 + 0.001);
  EXPECT_EQ(spinner->phase(), 3);
  spinner->stopAnimating();
  Simulation::advance(1);
  EXPECT_EQ(spinner->phase(), 3);
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());
  Simulation::reset();
}

}  // namespace
