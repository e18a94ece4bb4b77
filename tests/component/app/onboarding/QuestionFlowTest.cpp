// The question flows on the application's own scene and virtual clock: every page in order to
// the final page and the tab bar, what holds a page, the button's titles, the dots, the review
// request, the question and pass-code pages, and their pictures on each device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/Asset.h"
#include "extensions/ColorExtensions.h"
#include "onboarding/OnboardingPages.h"
#include "onboarding/OnboardingViewController.h"
#include "onboarding/OnbordingTypeOneQuestionViewController.h"
#include "onboarding/OnbordingTypeTwoQuestionViewController.h"
#include "platform/foundation/Log.h"
#include "platform/outside/StoreReviewController.h"
#include "platform/ui/FeedbackGenerator.h"
#include "platform/ui/ScrollView.h"
#include "services/Defaults.h"
#include "services/LocalizationManager.h"
#include "support/AppLaunch.h"
#include "support/Golden.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
using ViewType = OnboardingViewModel::ViewType;

// Gives each view type a readable name for SCOPED_TRACE. The switch covers all four enumerators,
// so the empty string after it is returned only for a value outside them.
const char* name(ViewType type) {
  switch (type) {
    case ViewType::oneOne:
      return "oneOne";
    case ViewType::oneTwo:
      return "oneTwo";
    case ViewType::twoOne:
      return "twoOne";
    case ViewType::twoTwo:
      return "twoTwo";
  }
  return "";
}

// Every helper reads the flow through its page list and currentIndex, so open must run before any
// of them.
class QuestionFlowTest : public AppLaunchTest {
 protected:
  // The container of `type` as the window's root, through the root switch.
  std::shared_ptr<OnboardingViewController> open(
      ViewType type, const ui::DeviceProfile& profile = ui::DeviceProfile::phone()) {
    // Launches on the given device and settles the scene before the container is made. The
    // container is then set as root without animation. After 0.1 s the root is read back and cast,
    // so a null return means the root is not an OnboardingViewController.
    launch(profile);
    settle(0);
    auto screen = makeScreen<OnboardingViewController>(std::make_shared<OnboardingViewModel>(type));
    BaseRouter::setRoot(screen, false);
    settle(0.1);
    return std::dynamic_pointer_cast<OnboardingViewController>(rootScreen());
  }
  void pressContinue(OnboardingViewController& flow) {
    // The 0.5 s after the tap is longer than the 0.3 s slide, so the next page is in place when
    // the caller reads currentIndex.
    tap(middle(flow.continueButtonView()));
    settle(0.5);
  }
  // Answers the page shown: the first answer of a question, four digits of a pass code.
  void answer(OnboardingViewController& flow) {
    // Picks the page at currentIndex. A question page gets a tap on its first row, a pass-code
    // page gets focus and the digits 1 to 4, and any other page is left untouched.
    auto& page = flow.viewControllers()[static_cast<std::size_t>(flow.currentIndex)];
    if (auto* question = dynamic_cast<QuestionPage*>(page.get())) {
      tap(middle(*question->stackView->arrangedSubviews().front()));
    } else if (auto* code = dynamic_cast<OnbordingTypePasswordViewController*>(page.get())) {
      tap(middle(code->textField()));
      for (const char* digit : {"1", "2", "3", "4"}) code->textField->insertText(digit);
      // Lets the field's changes land before the caller presses continue.
      settle(0.1);
    }
  }
  // The index of the filled dot, -1 for none.
  static int filledDot(OnboardingViewController& flow) {
    // Walks the dots in order and keeps the last white one, so if several are white the highest
    // index wins. With three dots and only the second white, it returns 1.
    int filled = -1, i = 0;
    for (const auto& dot : flow.pageIndicatorView().stackView->arrangedSubviews()) {
      if (dot->backgroundColor() == ui::Color::white()) filled = i;
      ++i;
    }
    return filled;
  }
  // True when the page at currentIndex is Validatable, the kind of page that the flow tests expect
  // to hold until it is answered.
  bool holdsInput(OnboardingViewController& flow) {
    return dynamic_cast<Validatable*>(
               flow.viewControllers()[static_cast<std::size_t>(flow.currentIndex)].get()) !=
           nullptr;
  }
};

// On each page that holds input, an unanswered press must first be refused with error feedback;
// only then is the page answered and left.
TEST_F(QuestionFlowTest, EveryFlowRunsItsPagesInOrderToTheFinalPageAndTheTabBar) {
  struct Case {
    ViewType type;
    std::size_t pages;
    bool blue;
  };
  // The blue flows are the one* types and the dark flows the two* types. Page counts include the
  // plain pages: twoOne has the opening and pass-code pages plus nine questions, 11 in all.
  for (const Case& c : {Case{ViewType::oneOne, 7, true}, Case{ViewType::oneTwo, 11, true},
                        Case{ViewType::twoOne, 11, false}, Case{ViewType::twoTwo, 7, false}}) {
    SCOPED_TRACE(name(c.type));
    auto flow = open(c.type);
    ASSERT_TRUE(flow);
    ASSERT_EQ(flow->viewControllers().size(), c.pages);
    EXPECT_EQ(flow->pageIndicatorView().stackView->arrangedSubviews().size(), c.pages);
    // Before the first press, the blue flows show a fixed title and the dark flows the capitalized
    // localized btn_continue text. The dark title then stays the same on every later page.
    const std::string continueText =
        c.blue
            ? "LET\u2019S GO!"
            : platform::gfx::capitalized(LocalizationManager::shared().localized("btn_continue"));
    EXPECT_EQ(flow->continueButtonView().titleLabel->text(), continueText);
    EXPECT_TRUE(flow->continueButtonView().nextImageView->isHidden());
    EXPECT_EQ(flow->continueButtonView().style,
              c.blue ? ContionueButton::Style::main : ContionueButton::Style::dark);
    // Review requests are counted from here on, so requests made before the flow opened do not
    // count.
    const int reviewsBefore = platform::outside::StoreReviewController::requestCount();
    // Runs pages - 1 steps and leaves the final page for after the loop. For 7 pages, steps 0 to 5
    // move to pages 1 to 6.
    for (std::size_t step = 0; step + 1 < c.pages; ++step) {
      SCOPED_TRACE("page " + std::to_string(step));
      EXPECT_EQ(flow->currentIndex, static_cast<int>(step));
      EXPECT_EQ(filledDot(*flow), static_cast<int>(step));
      if (holdsInput(*flow)) {
        // Clears the recorded feedback so that only this unanswered press's events are compared.
        ui::FeedbackRecorder::clear();
        pressContinue(*flow);
        EXPECT_EQ(flow->currentIndex, static_cast<int>(step)) << "an unanswered page holds";
        EXPECT_EQ(ui::FeedbackRecorder::events(),
                  (std::vector<std::string>{"notification.prepare", "notification.error"}));
        answer(*flow);
      }
      pressContinue(*flow);
      EXPECT_EQ(flow->currentIndex, static_cast<int>(step) + 1);
      // The difference is 0 after step 0 and stays 1 from step 1 on. The request therefore comes
      // exactly once, on leaving page 1, and not again on later pages.
      EXPECT_EQ(platform::outside::StoreReviewController::requestCount() - reviewsBefore,
                step >= 1 ? 1 : 0)
          << "asked when leaving the second page only";
      // From the second page on, the blue button reads NEXT with its arrow shown. The dark button
      // keeps its first title and its arrow stays hidden.
      EXPECT_EQ(flow->continueButtonView().titleLabel->text(), c.blue ? "NEXT" : continueText);
      EXPECT_EQ(flow->continueButtonView().nextImageView->isHidden(), !c.blue);
      // The page controller must hold exactly the page that the index names, so currentIndex and
      // the page on screen stay in step.
      ASSERT_EQ(flow->pageViewController->viewControllers().size(), 1u);
      EXPECT_EQ(flow->pageViewController->viewControllers().front(),
                flow->viewControllers()[step + 1]);
    }
    // The last page is answered too, if it holds input, before the press that leaves the flow.
    answer(*flow);
    pressContinue(*flow);  // 0.8 s after the release that showed the final page
    auto final = rootScreen();
    if (c.blue)
      EXPECT_TRUE(std::dynamic_pointer_cast<OnbordingTypeOneFinalViewController>(final));
    else
      EXPECT_TRUE(std::dynamic_pointer_cast<OnbordingTypeTwoFinalViewController>(final));
    // The final page takes over as root at once, but the shown flag is not yet set.
    EXPECT_FALSE(Defaults().get<bool>(Defaults::Key::onboardingWasShowen));
    // The tab bar is due 3 s after the final page appeared, and the press returned 0.8 s after
    // that. Settling 3.0 - 0.8 - 0.01 s therefore stops 10 ms short of the switch, and the next
    // 0.02 s crosses it.
    settle(3.0 - 0.8 - 0.01);
    EXPECT_EQ(rootScreen(), final);
    settle(0.02);
    EXPECT_EQ(Defaults().get<bool>(Defaults::Key::onboardingWasShowen), true);
    EXPECT_TRUE(std::dynamic_pointer_cast<TabBarViewController>(rootScreen()));
    // Restarts the fixture so that the next flow opens on a fresh launch.
    TearDown();
    SetUp();
  }
}

// Page 1 of twoTwo is left unanswered, so every press there is refused. The phone records feedback
// for it and the tablet records none.
TEST_F(QuestionFlowTest, AShakeOnAPhoneOnlyAndEachPressRestartsIt) {
  for (const auto& profile : {ui::DeviceProfile::phone(), ui::DeviceProfile::tablet()}) {
    SCOPED_TRACE(profile.name);
    auto flow = open(ViewType::twoTwo, profile);
    pressContinue(*flow);  // the opening page never holds
    ASSERT_EQ(flow->currentIndex, 1);
    ui::FeedbackRecorder::clear();
    auto& button = flow->continueButtonView();
    tap(middle(button));  // shakes from its release for 0.6 s; tap() returns 0.3 s after it
    // The shake is still running at this point, 0.3 s into its 0.6 s.
    ASSERT_TRUE(button.layer().animation("shake"));
    tap(middle(button));
    settle(0.1);  // 0.75 s after the first release
    // At 0.75 s the first shake would already have ended at 0.6 s, so a running shake proves that
    // the second press restarted it.
    EXPECT_TRUE(button.layer().animation("shake")) << "the second press started it again";
    // Two refused presses, each giving the prepare and error pair seen in the flow test, make four
    // events on the phone.
    EXPECT_EQ(ui::FeedbackRecorder::events().size(), profile.name == "phone" ? 4u : 0u);
    EXPECT_EQ(flow->currentIndex, 1);
    TearDown();
    SetUp();
  }
}

TEST_F(QuestionFlowTest, QuickPressesDuringASlideShowOnePageWithTheDotsMatching) {
  auto flow = open(ViewType::oneOne);
  // Page 1 is made valid beforehand, so the second press, landing mid-slide, can move past it. The
  // checks then want index 2, dot 2 and page 2 as the page controller's only child.
  dynamic_cast<Validatable&>(*flow->viewControllers()[1]).isValid = true;
  for (int press = 0; press < 2; ++press) {
    // Raw touches are used instead of tap(), which waits 0.3 s after the release. Down for 20 ms
    // and then 50 ms before the next press puts both presses inside the 0.3 s slide.
    stage->finger(ui::TouchPhase::began, middle(flow->continueButtonView()));
    settle(0.02);
    stage->finger(ui::TouchPhase::ended, middle(flow->continueButtonView()));
    settle(0.05);  // the slide takes 0.3 s: the second press comes during it
  }
  // A whole second lets every slide finish before the index, the dot and the child are read.
  settle(1);
  EXPECT_EQ(flow->currentIndex, 2);
  EXPECT_EQ(filledDot(*flow), 2);
  ASSERT_EQ(flow->pageViewController->children().size(), 1u);
  EXPECT_EQ(flow->pageViewController->children().front(), flow->viewControllers()[2]);
}

TEST_F(QuestionFlowTest, ASwipeDoesNotChangeThePage) {
  auto flow = open(ViewType::oneTwo);
  // Drags from x 350 to x 40 at y 300, in steps of 30 points every 16 ms. Afterwards the flow must
  // still be on page 0 and must not report user scrolling.
  stage->finger(ui::TouchPhase::began, {350, 300});
  for (double x = 340; x >= 40; x -= 30) {
    settle(0.016);
    stage->finger(ui::TouchPhase::moved, {x, 300});
  }
  stage->finger(ui::TouchPhase::ended, {40, 300});
  settle(1);
  EXPECT_EQ(flow->currentIndex, 0);
  EXPECT_FALSE(flow->isUserScrolling);
  EXPECT_EQ(flow->pageViewController->viewControllers().front(), flow->viewControllers()[0]);
}

TEST_F(QuestionFlowTest, AQuestionPageIsValidOnceAnAnswerIsChosenAndShowsOnlyThatOne) {
  // In twoTwo, page 2 is the first question, after the opening page and the pass-code page. It is
  // reached by answering the pass code on page 1.
  auto flow = open(ViewType::twoTwo);
  pressContinue(*flow);
  answer(*flow);
  pressContinue(*flow);
  auto* page =
      dynamic_cast<OnbordingTypeTwoQuestionViewController*>(flow->viewControllers()[2].get());
  ASSERT_TRUE(page);
  auto rows = page->stackView->arrangedSubviews();
  ASSERT_EQ(rows.size(), 4u);
  auto row = [&](std::size_t i) { return dynamic_cast<AnswerRow*>(rows[i].get()); };
  // Encodes each row as one character: X means selected with the box filled, . means neither, ?
  // means selected but unfilled, and ! means filled but unselected. Each row is also checked to
  // show its gradient exactly when its box is filled. A single choice of row 1 reads .X..
  auto chosen = [&] {
    std::string s;
    for (std::size_t i = 0; i < 4; ++i) {
      const bool filled =
          row(i)->checkBoximageView->image() == Asset::onboardingCheckboxSelectedIcon().load();
      EXPECT_EQ(filled, !row(i)->gradientLayer().isHidden()) << i;
      s += row(i)->isSelected ? (filled ? 'X' : '?') : (filled ? '!' : '.');
    }
    return s;
  };
  EXPECT_FALSE(page->isValid);
  EXPECT_EQ(chosen(), "....");
  // The repeated tap on row 3 shows that tapping the chosen answer again does not clear it.
  // Tapping another row moves the choice rather than adding a second one.
  for (auto [tapped, expected] : {std::pair{1, ".X.."}, {3, "...X"}, {3, "...X"}}) {
    tap(middle(*rows[static_cast<std::size_t>(tapped)]));
    EXPECT_TRUE(page->isValid);
    EXPECT_EQ(chosen(), expected) << "tapped " << tapped;
  }
  // Letters by position; the letter and the answer in their own faces, left aligned, one line.
  const char* letters[] = {"A:   ", "B:   ", "C:   ", "D:   "};
  // Each letter prefix is five characters long. Index 0 falls on the letter, in the bold face, and
  // index 3 falls on the spaces after it, which already carry the answer's face.
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& text = *row(i)->titleLabel->attributedText();
    EXPECT_EQ(text.string(), letters[i] + row(i)->title);
    EXPECT_EQ(text.attributesAt(0).font->name(), "Onest-ExtraBold");
    EXPECT_EQ(text.attributesAt(3).font->name(), "Onest-Medium");
    EXPECT_EQ(row(i)->titleLabel->numberOfLines(), 1);
    EXPECT_EQ(row(i)->frame().height(), 50);
    EXPECT_EQ(row(i)->layer().borderColor(), colorFromHex("777777"));
  }
}

TEST_F(QuestionFlowTest, ThePassCodeTakesFourCharactersAndHoldsTheFlowUntilThen) {
  auto flow = open(ViewType::twoOne);
  pressContinue(*flow);
  auto* page = dynamic_cast<OnbordingTypePasswordViewController*>(flow->viewControllers()[1].get());
  ASSERT_TRUE(page);
  auto field = page->textField.ptr();
  auto button = page->showHideButton.ptr();
  EXPECT_EQ(button->frame().width(), 150);
  EXPECT_EQ(button->imageView().image(), Asset::asset2TfShowImage().load());
  // Tapping the page's title takes focus from the field, and tapping the field brings it back.
  tap(middle(*field));
  ASSERT_TRUE(field->isFirstResponder());
  tap(middle(page->titleLabel()));
  EXPECT_FALSE(field->isFirstResponder()) << "a tap on the page away from the field";
  tap(middle(*field));
  ASSERT_TRUE(field->isFirstResponder());
  struct Step {
    const char* key;  // "<" deletes
    const char* text;
    bool valid, keypad;
  };
  // Each step gives a key and the field's text, validity and focus after it. The fourth digit
  // makes the page valid and puts the keypad away, and a tap brings the keypad back. A fifth digit
  // is refused, and a delete makes the page invalid again until a new fourth digit is typed.
  for (const Step& s : {Step{"1", "1", false, true}, Step{"2", "12", false, true},
                        Step{"3", "123", false, true}, Step{"4", "1234", true, false},
                        Step{"tap", "1234", true, true}, Step{"5", "1234", true, true},
                        Step{"<", "123", false, true}, Step{"9", "1239", true, false}}) {
    SCOPED_TRACE(s.key);
    if (std::string(s.key) == "tap")
      tap(middle(*field));
    else if (std::string(s.key) == "<")
      field->deleteBackward();
    else
      field->insertText(s.key);
    EXPECT_EQ(field->text(), s.text);
    EXPECT_EQ(page->isValid, s.valid);
    EXPECT_EQ(field->isFirstResponder(), s.keypad);
    // Whatever the text, it stays one attributed run with 12 points of kern and no font of its
    // own.
    ASSERT_TRUE(field->attributedText());
    EXPECT_EQ(field->attributedText()->runs().size(), 1u);
    EXPECT_EQ(field->attributedText()->attributesAt(0).kern, 12.0);
    EXPECT_FALSE(field->attributedText()->attributesAt(0).font);
  }
  // replace reports whether the edit was taken. An emoji of two UTF-16 units added to the full
  // field is refused. Replacing the two characters from index 1 with two digits is taken and turns
  // 1239 into 1569.
  EXPECT_FALSE(field->replace({0, 0}, "\xF0\x9F\x98\x80")) << "two UTF-16 units";
  EXPECT_TRUE(field->replace({1, 2}, "56")) << "a run replaced by one as long";
  EXPECT_EQ(field->text(), "1569");
  // Each tap toggles passwordIsShowing, secure entry, the button's width between 150 and 140, and
  // its image. Two taps bring everything back to the hidden state.
  tap(middle(*button));
  EXPECT_TRUE(page->passwordIsShowing);
  EXPECT_FALSE(field->isSecureTextEntry());
  EXPECT_EQ(button->frame().width(), 140);
  EXPECT_EQ(button->imageView().image(), Asset::asset2TfHideImage().load());
  tap(middle(*button));
  EXPECT_TRUE(field->isSecureTextEntry());
  EXPECT_EQ(button->frame().width(), 150);
  EXPECT_EQ(button->imageView().image(), Asset::asset2TfShowImage().load());
  // With a valid code, continue moves on to page 2 and focus leaves the field.
  pressContinue(*flow);
  EXPECT_EQ(flow->currentIndex, 2);
  EXPECT_FALSE(field->isFirstResponder());
}

// The show/hide button pressed in the middle of typing: the digits typed so far stay, in their
// spacing, readable or hidden as the button says, and typing goes on from where it was.
TEST_F(QuestionFlowTest, ShowOrHideWhileTypingKeepsTheDigitsAndTheTyping) {
  auto flow = open(ViewType::twoTwo);
  pressContinue(*flow);
  auto* page = dynamic_cast<OnbordingTypePasswordViewController*>(flow->viewControllers()[1].get());
  ASSERT_TRUE(page);
  auto field = page->textField.ptr();
  auto button = page->showHideButton.ptr();
  tap(middle(*field));
  ASSERT_TRUE(field->isFirstResponder());
  field->insertText("1");
  field->insertText("2");
  // The three taps alternate from the hidden state: showing, hidden, showing. With only two digits
  // typed, the page stays invalid throughout.
  for (bool showing : {true, false, true}) {
    SCOPED_TRACE(showing);
    tap(middle(*button));
    EXPECT_EQ(page->passwordIsShowing, showing);
    EXPECT_EQ(field->isSecureTextEntry(), !showing);
    EXPECT_EQ(field->text(), "12");
    ASSERT_TRUE(field->attributedText());
    EXPECT_EQ(field->attributedText()->attributesAt(0).kern, 12.0);
    EXPECT_FALSE(page->isValid);
    EXPECT_TRUE(field->isFirstResponder()) << "the button keeps the keypad up";
  }
  // Typing resumes with the digits readable. The fourth digit both validates the page and ends
  // focus, and secure entry stays off.
  field->insertText("3");
  field->insertText("4");
  EXPECT_EQ(field->text(), "1234");
  EXPECT_TRUE(page->isValid);
  EXPECT_FALSE(field->isFirstResponder()) << "the fourth digit puts the keypad away";
  EXPECT_FALSE(field->isSecureTextEntry()) << "still readable";
}

TEST_F(QuestionFlowTest, TheDarkOpeningPageKeepsItsTextsWholeAndGivesThePictureTheRest) {
  // The picture's own height is 480: on the phone the texts and it do not fit together, on the
  // tablet they leave room; either way the picture, not a text, gives way or grows. Left open,
  // the solver chose differently from run to run (the program squeezed the description to two
  // of its three lines).
  for (const auto* profile :
       {&ui::DeviceProfile::phone(), &ui::DeviceProfile::classic(), &ui::DeviceProfile::tablet()}) {
    SCOPED_TRACE(profile->name);
    // Captures the log while the flow opens, so a layout warning about missing constraints fails
    // the case.
    platform::foundation::LogCapture log;
    auto flow = open(ViewType::twoTwo, *profile);
    EXPECT_FALSE(log.contains("Layout: missing constraints")) << "the heights are decided";
    auto* page =
        dynamic_cast<OnbordingTypeTwoFirstViewController*>(flow->viewControllers()[0].get());
    ASSERT_TRUE(page);
    for (ui::Label* label : {&page->titleLabel(), &page->descriptionLabel()}) {
      const auto frame = label->frame();
      // Each label's height must equal its intrinsic height at its frame width, so no line of the
      // title or the description is cut off.
      EXPECT_EQ(frame.height(), label->intrinsicContentSize(frame.width()).height) << label->text();
    }
    const auto title = page->titleLabel().frame(), description = page->descriptionLabel().frame();
    const auto picture = page->imageView().frame();
    // The description ends 182 points above the screen's bottom when the top safe inset is over
    // 20, and 158 points above it otherwise. On a screen 800 points high with a 47-point inset,
    // that is y 618.
    EXPECT_EQ(description.maxY(),
              profile->screenSize.height - (profile->safeAreaInsets.top > 20 ? 182 : 158));
    EXPECT_EQ(title.maxY() + 25, description.minY());
    // The picture starts at the page's top and ends 41 points above the title, so its height is
    // whatever room is left.
    EXPECT_EQ(picture.minY(), 0);
    EXPECT_EQ(picture.maxY() + 41, title.minY());
  }
}

}  // namespace
}  // namespace sentrova
