// Text fields with the simulated keyboard, and the activity indicator.

#include <gtest/gtest.h>

#include "extensions/ViewExtensions.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "views/KeyboardTracker.h"

using namespace platform::ui;
using platform::foundation::Simulation;

namespace {

TEST(TextField, TapBringsTheNumberPadAndEndingEditingTakesItAway) {
  Simulation::reset();
  auto root = View::make({0, 0, 390, 844});
  // The frame spans x 20 to 220 and y 100 to 140, so the tap at (50, 120) lands inside it.
  auto field = std::make_shared<TextField>(Rect{20, 100, 200, 40});
  field->keyboardType = KeyboardType::numberPad;
  root->addSubview(field);
  std::vector<std::string> events;
  // The closures record the editing events in order. "changed" records the text after the change.
  field->addTarget([&](Control&) { events.push_back("begin"); }, ControlEvent::editingDidBegin);
  field->addTarget([&](Control&) { events.push_back("changed:" + field->text()); },
                   ControlEvent::editingChanged);
  field->addTarget([&](Control&) { events.push_back("end"); }, ControlEvent::editingDidEnd);
  sentrova::KeyboardTracker tracker;
  std::vector<double> heights;
  // The tracker calls back once per keyboard notification with that keyboard's height.
  tracker.start([&](const sentrova::Keyboard& k, bool) { heights.push_back(k.height); });

  TouchDispatcher touches(*root);
  touches.touchDown({50, 120});
  touches.touchUp({50, 120});
  EXPECT_TRUE(field->isFirstResponder());
  // The number pad drops the letter, leaving "12" with one editingChanged. deleteBackward then
  // leaves "1".
  field->insertText("1a2");  // a number pad has no letters
  field->deleteBackward();
  field->insertText("x");  // nothing to take: no change
  // A tap on the root ends editing, which resigns the field and sends editingDidEnd.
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
  // The field shows its text through its first subview. dynamic_cast on a reference throws if that
  // subview is not a Label.
  const auto& label = dynamic_cast<const Label&>(*field.subviews().front());
  // One bullet per character, so three, not four.
  EXPECT_EQ(label.text(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
  EXPECT_EQ(field.text(),
            "a\xC3\xA9"
            "1");
}

// Keeps at most four characters, counting in UTF-16 units like the ranges it is given.
class FourAtMost : public TextFieldDelegate {
 public:
  bool shouldChangeCharacters(TextField& field, platform::gfx::TextRange range,
                              const std::string& replacement) override {
    // The length after the change must stay under 5: current + replacement − replaced range. For
    // example, "1234" plus a typed "5" is 4 + 1 − 0 = 5, which is refused.
    return platform::gfx::utf16Length(field.text()) + platform::gfx::utf16Length(replacement) -
               range.length <
           5;
  }
};

TEST(TextField, TheDelegateFiltersTypedPastedAndReplacedText) {
  // The field lives in a std::shared_ptr so targets and the delegate can be attached, while the
  // test works through a reference.
  auto fieldPtr = std::make_shared<TextField>();
  TextField& field = *fieldPtr;
  field.keyboardType = KeyboardType::numberPad;
  auto filter = std::make_shared<FourAtMost>();
  field.delegate = filter;
  int changes = 0;
  field.addTarget([&](Control&) { ++changes; }, ControlEvent::editingChanged);
  // The fifth key is refused and sends no editingChanged.
  for (const char* key : {"1", "2", "3", "4", "5"}) field.insertText(key);
  EXPECT_EQ(field.text(), "1234");
  EXPECT_EQ(changes, 4) << "a refused key sends nothing";
  // Replacing range {1, 2} with "ab" is 4 + 2 − 2 = 4, which is accepted. Replacing {1, 1} with
  // "xy" is 4 + 2 − 1 = 5, which is refused.
  EXPECT_TRUE(field.replace({1, 2}, "ab")) << "replacing a run keeps four";
  EXPECT_FALSE(field.replace({1, 1}, "xy"));
  EXPECT_EQ(field.text(), "1ab4");
  // Deleting gives "1ab". Pasting "x!" would make 5 and is refused, while "!" makes 4. The seven
  // changes are four keys, one replace, one delete and one paste.
  field.deleteBackward();
  field.paste("x!");  // pasting is not typing: no digits-only rule, only the filter
  EXPECT_EQ(field.text(), "1ab");
  field.paste("!");
  EXPECT_EQ(field.text(), "1ab!");
  EXPECT_EQ(changes, 7);
  filter.reset();  // a delegate that is gone refuses nothing
  field.paste("more");
  // With the delegate gone, nothing limits the length.
  EXPECT_EQ(field.text(), "1ab!more");
}

TEST(TextField, AttributedTextIsSetSilentlyAndKeepsItsAttributesWhileTyping) {
  auto fieldPtr = std::make_shared<TextField>();
  TextField& field = *fieldPtr;
  field.setFont(platform::gfx::Font::named("Onest-ExtraBold", 23));
  field.setTextColor(Color::white());
  field.setTextAlignment(platform::gfx::TextAlignment::center);
  int changes = 0;
  field.addTarget([&](Control&) { ++changes; }, ControlEvent::editingChanged);
  // Setting attributed text sends no editingChanged. text() returns its plain string.
  field.setAttributedText(platform::gfx::AttributedString("12", {.kern = 12.0}));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(field.text(), "12");
  // The typed character takes the attributes around it, so index 2 carries the kern too.
  field.insertText("3");
  ASSERT_TRUE(field.attributedText());
  EXPECT_EQ(field.attributedText()->string(), "123");
  EXPECT_EQ(field.attributedText()->attributesAt(2).kern, 12.0);
  // Shown through the label: the kern from the text, the rest from the field.
  const auto& label = dynamic_cast<const Label&>(*field.subviews().front());
  ASSERT_TRUE(label.attributedText());
  // The label gets one run carrying only the kern, with no font. The font, colour and alignment
  // come from the field's own settings.
  EXPECT_EQ(label.attributedText()->runs().size(), 1u);
  EXPECT_FALSE(label.attributedText()->attributesAt(0).font);
  EXPECT_EQ(label.font()->name(), "Onest-ExtraBold");
  EXPECT_EQ(label.textColor(), Color::white());
  EXPECT_EQ(label.textAlignment(), platform::gfx::TextAlignment::center);
  // Switching to secure entry replaces the characters with bullets but keeps the kern attribute.
  field.setSecureTextEntry(true);
  EXPECT_EQ(label.text(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
  EXPECT_EQ(label.attributedText()->attributesAt(1).kern, 12.0) << "bullets keep the spacing";
  // Plain setText drops the attributed text.
  field.setText("9");
  EXPECT_FALSE(field.attributedText());
}

TEST(TextField, LeavingTheWindowTakesTheKeyboardAway) {
  Simulation::reset();
  // The hierarchy is window → page → holder → field, so removing the holder takes the field out of
  // the window.
  auto window = std::make_shared<Window>();
  auto page = View::make({0, 0, 390, 844});
  auto holder = View::make({0, 0, 390, 400});
  auto field = std::make_shared<TextField>(Rect{20, 100, 200, 40});
  holder->addSubview(field);
  page->addSubview(holder);
  window->addSubview(page);
  std::vector<std::string> events;
  field->addTarget([&](Control&) { events.push_back("end"); }, ControlEvent::editingDidEnd);
  ASSERT_TRUE(field->becomeFirstResponder());
  holder->removeFromSuperview();  // an ancestor goes, not the field itself
  EXPECT_FALSE(field->isFirstResponder());
  // The shared first-responder record is cleared too, not just the field's own flag.
  EXPECT_EQ(TextField::firstResponder(), nullptr);
  EXPECT_EQ(events, std::vector<std::string>{"end"});
  // Reattached, the field can become first responder again.
  page->addSubview(holder);
  ASSERT_TRUE(field->becomeFirstResponder());
  auto elsewhere = View::make({0, 0, 10, 10});
  elsewhere->addSubview(holder);  // moved out of the window in one step
  EXPECT_FALSE(field->isFirstResponder());
  window.reset();
  Simulation::reset();
}

TEST(ActivityIndicatorView, TurnsWhileAnimatingAndHidesWhenStopped) {
  Simulation::reset();
  // A new spinner is hidden until it starts animating.
  auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::large);
  EXPECT_TRUE(spinner->isHidden());
  spinner->startAnimating();
  EXPECT_FALSE(spinner->isHidden());
  // Three step intervals plus a millisecond, so the third step has surely fired.
  Simulation::advance(ActivityIndicatorView::kStepInterval * 3 + 0.001);
  EXPECT_EQ(spinner->phase(), 3);
  spinner->stopAnimating();
  // Once stopped, the phase stays at 3 a second later and the spinner is hidden.
  Simulation::advance(1);
  EXPECT_EQ(spinner->phase(), 3);
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());
  Simulation::reset();
}

}  // namespace
