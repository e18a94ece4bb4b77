// The page lists of the four question flows read page by page: which page stands where, and each
// question page's question, answers (as its rows show them, A to D), picture and picture size.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/BaseRouter.h"
#include "onboarding/OnboardingViewController.h"
#include "onboarding/QuestionPage.h"
#include "platform/gfx/Image.h"
#include "services/LocalizationManager.h"
#include "support/AppLaunch.h"

namespace sentrova {
namespace {

namespace ui = platform::ui;
using ViewType = OnboardingViewModel::ViewType;

// Describes one question page as the page list should build it: the question text, the answers A
// to D in order, the image's name and its size.
struct Question {
  std::string question;
  std::vector<std::string> answers;  // "[key]": the key's text when the list was built
  std::string image;
  ui::Size size;
};

// The shared questions of the blue (Q) and the dark (D) flows.
const Question qDevice{"Choose the device you want\nto use SNVA on",
                       {"Phone", "Tablet", "Watch", "Laptop"},
                       "1.1.1.image",
                       {315, 144}};
const Question qProtect{"Who do you want to protect\nyour phone from?",
                        {"Friends", "Parents", "Boyfriend/Girlfriend", "Husband/Wife"},
                        "1.1.2.image",
                        {405, 290}};
// The first answer is keyed, so under this fixture it reads [motion_sensor_title]; the other three
// are fixed texts.
const Question qTrigger{
    "Great! Select the trigger that\nactivates the alarm",
    {"[motion_sensor_title]", "Pickpocketing", "Removing from charging", "Timer"},
    "1.1.3.image",
    {200, 179}};
const Question qSound{"Choose the alarm sound you like",
                      {"Dog Barking", "Police Siren", "Train", "Laughing"},
                      "1.1.4.image",
                      {330, 196}};
const Question qVibration{"What vibration mode should\nturn on when triggered?",
                          {"Tik-tok", "Waves", "Pulse", "Mono"},
                          "1.1.5.image",
                          {322, 172}};
const Question qFlash{"Select the flash light\nsignal mode",
                      {"Slow blinking", "Fast blinking", "Always on", "Do not turn on"},
                      "1.1.6.image",
                      {393, 393}};
// The dark versions differ from the blue ones in line breaks, image names and sizes, even where
// the answers match.
const Question dDevice{"Choose the device you\nwant to use SNVA on",
                       {"Phone", "Tablet", "Watch", "Laptop"},
                       "2.1.1.image",
                       {121, 260}};
const Question dProtect{"Who to protect\nyour phone from?",
                        {"Friends", "Parents", "Boyfriend/Girlfriend", "Husband/Wife"},
                        "2.1.2.image",
                        {167, 260}};
const Question dNotify{"Send you a notification\nafter triggering?",
                       {"No", "Yes", "Yes, but without sound", "I'll choose later"},
                       "2.1.4.image",
                       {185, 230}};
const Question dSound{"Choose the\nalarm sound you like",
                      {"Dog Barking", "Police Siren", "Train", "Laughing"},
                      "2.1.6.image",
                      {172, 240}};
// The first two answers are keyed with option_disco and option_sos, the same keys that the texts
// test expects to keep their first version.
const Question dFlash{"Select the flash light\nsignal mode",
                      {"[option_disco]", "[option_sos]", "Always on", "Do not turn on"},
                      "2.1.8.image",
                      {185, 230}};

// Describes a flow's expected page list: the plain pages first, by class name, then one page of
// class questionPage per question. The list's length is the sum of the two.
struct Flow {
  const char* name;
  ViewType type;
  std::vector<std::string> plainPages;  // the pages before the questions, by class
  std::vector<Question> questions;
  const char* questionPage;
};

// The list is built on the first call as a function-local static and kept for the rest of the run.
const std::vector<Flow>& flows() {
  // oneTwo and twoOne insert questions of their own between the shared ones. twoOne also lists the
  // keyed motion-sensor answer second, where the blue flows list it first.
  static const std::vector<Flow> all = {
      {"oneOne",
       ViewType::oneOne,
       {"OnbordingTypeOneFirstViewController"},
       {qDevice, qProtect, qTrigger, qSound, qVibration, qFlash},
       "OnbordingTypeOneQuestionViewController"},
      {"oneTwo",
       ViewType::oneTwo,
       {"OnbordingTypeOneFirstViewController"},
       {qDevice,
        qProtect,
        {"What time is\nthe protection active?",
         {"All the time", "Only at night", "Only during the day", "When I turn it on myself"},
         "1.2.3",
         {181, 185}},
        {"When would you use\nSNVA protection?",
         {"So that a thief does not steal", "When I sleep", "When I take a shower",
          "When I listen to music"},
         "1.2.4",
         {153, 170}},
        {"Send you a notification\nafter triggering?",
         {"Yes", "No", "Yes, but without sound", "I'll choose later"},
         "1.2.5",
         {160, 177}},
        qTrigger,
        qSound,
        {"Select the duration of\nthe alarm sound",
         {"15 seconds", "30 seconds", "1 minute", "2 minutes"},
         "1.2.8",
         {159, 159}},
        qVibration,
        qFlash},
       "OnbordingTypeOneQuestionViewController"},
      {"twoOne",
       ViewType::twoOne,
       {"OnbordingTypeTwoFirstViewController", "OnbordingTypePasswordViewController"},
       {dDevice,
        dProtect,
        {"What time is\nthe protection active?",
         {"All the time", "Only at night", "Only during the day", "When I turn it on myself"},
         "2.1.3.image",
         {250, 230}},
        dNotify,
        {"Select the trigger\nthat activates the alarm",
         {"Removing from charging", "[motion_sensor_title]", "Pickpocketing", "Timer"},
         "2.1.5.image",
         {182, 260}},
        dSound,
        {"A little more... Select the\nvibration mode",
         {"Tik-tok", "Waves", "Pulse", "Mono"},
         "2.1.7.image",
         {313, 166}},
        dFlash,
        {"Select the duration\nof the alarm",
         {"15 seconds", "30 seconds", "1 minute", "2 minutes"},
         "2.1.9.image",
         {120, 260}}},
       "OnbordingTypeTwoQuestionViewController"},
      {"twoTwo",
       ViewType::twoTwo,
       {"OnbordingTypeTwoFirstViewController", "OnbordingTypePasswordViewController"},
       {dDevice, dProtect, dNotify, dSound, dFlash},
       "OnbordingTypeTwoQuestionViewController"},
  };
  return all;
}

// Installs a localization in which every keyed text is visibly marked, so that the expected
// answers can tell keyed texts from fixed ones.
class QuestionSetsTest : public AppLaunchTest {
 protected:
  void SetUp() override {
    AppLaunchTest::SetUp();
    // A keyed answer reads "[key]", so that it cannot pass for a fixed text.
    LocalizationManager::Configuration c;
    c.preferredLanguages = {"en"};
    c.resourceString = [](std::string_view key) { return "[" + std::string(key) + "]"; };
    LocalizationManager::installShared(LocalizationManager::create(std::move(c)));
  }
  void TearDown() override {
    AppLaunchTest::TearDown();
    LocalizationManager::installShared(nullptr);
  }
};

// Launches once and builds every flow's container without showing it. Each page is checked by
// class; question pages are also checked by their view model's content and by the rows their view
// builds.
TEST_F(QuestionSetsTest, EachFlowListsItsPagesAndQuestionsInOrder) {
  launch();
  for (const Flow& flow : flows()) {
    SCOPED_TRACE(flow.name);
    auto container =
        makeScreen<OnboardingViewController>(std::make_shared<OnboardingViewModel>(flow.type));
    const auto& pages = container->viewControllers();
    // The counts must match before indexing, so a missing or extra page fails here instead of
    // reading past the expected lists.
    ASSERT_EQ(pages.size(), flow.plainPages.size() + flow.questions.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i));
      if (i < flow.plainPages.size()) {
        EXPECT_EQ(pages[i]->className(), flow.plainPages[i]);
        continue;
      }
      // Question pages are numbered after the plain ones. In twoOne, for example, page 2 is
      // questions[0], which is dDevice.
      const Question& want = flow.questions[i - flow.plainPages.size()];
      EXPECT_EQ(pages[i]->className(), flow.questionPage);
      auto page = std::dynamic_pointer_cast<QuestionPage>(pages[i]);
      ASSERT_TRUE(page);
      const auto& content = page->viewModel->content;
      EXPECT_EQ(content.question, want.question);
      EXPECT_EQ(content.answers, want.answers);
      ASSERT_TRUE(content.image);
      EXPECT_EQ(content.image->name(), want.image);
      EXPECT_EQ(content.imageSize, want.size);

      // The page shows them: the question, then one row per answer in that order.
      page->view();
      EXPECT_EQ(page->titleLabel->text(), want.question);
      std::vector<std::string> shown;
      for (const auto& view : page->stackView->arrangedSubviews()) {
        auto row = std::dynamic_pointer_cast<AnswerRow>(view);
        ASSERT_TRUE(row);
        // Each row's index must equal its position, from 0 for A to 3 for D.
        EXPECT_EQ(row->index, static_cast<int>(shown.size()));
        shown.push_back(row->title);
      }
      EXPECT_EQ(shown, want.answers);
    }
  }
}

// A question page on its own as the window's root, in numbers: four 50-point rows 12 apart, 20
// points in from each side, their bottom 182 points above the page's bottom under a notch (158
// without); the question 20 above them; the picture at its own size, centred in the room between
// the safe area's top and the question.
TEST_F(QuestionSetsTest, AQuestionPageLaysOutByItsNumbersOnEachDevice) {
  // rowsBottom is the gap between the page's bottom and the rows' bottom, 182 under a notch and
  // 158 without.
  struct Case {
    const ui::DeviceProfile& profile;
    ViewType type;
    std::size_t index;
    double rowsBottom;
  };
  // The oneOne case uses page 1, its first question after the opening page. The twoTwo case uses
  // page 2, its first question after the opening and pass-code pages.
  for (const Case& c : {Case{ui::DeviceProfile::phone(), ViewType::oneOne, 1, 182},
                        Case{ui::DeviceProfile::classic(), ViewType::oneOne, 1, 158},
                        Case{ui::DeviceProfile::phone(), ViewType::twoTwo, 2, 182},
                        Case{ui::DeviceProfile::tablet(), ViewType::twoTwo, 2, 182}}) {
    SCOPED_TRACE(c.profile.name + " " + std::to_string(c.index));
    launch(c.profile);
    auto container =
        makeScreen<OnboardingViewController>(std::make_shared<OnboardingViewModel>(c.type));
    auto page = std::dynamic_pointer_cast<QuestionPage>(container->viewControllers()[c.index]);
    ASSERT_TRUE(page);
    // The page alone is made root, so its frames are measured against the whole window.
    BaseRouter::setRoot(page, false);
    settle(0.5);
    const ui::Rect bounds = page->view().bounds();
    const double width = bounds.width(), height = bounds.height();
    const double safeTop = c.profile.safeAreaInsets.top;
    const ui::Rect rows = page->stackView->frame();
    // Four 50-point rows with 12 points between them make 4 × 50 + 3 × 12 = 236. On a page 844
    // points high with rowsBottom 182, the stack starts at y 844 − 182 − 236 = 426.
    EXPECT_EQ(rows, (ui::Rect{20, height - c.rowsBottom - 236, width - 40, 236}));
    double y = 0;
    for (const auto& row : page->stackView->arrangedSubviews()) {
      EXPECT_EQ(row->frame(), (ui::Rect{0, y, width - 40, 50}));
      // Each row sits 62 points below the one before it, 50 for the row plus 12 of spacing, giving
      // y 0, 62, 124 and 186 in the stack.
      y += 62;
    }
    const ui::Rect title = page->titleLabel->frame();
    EXPECT_EQ(title.x(), 20);
    EXPECT_EQ(title.width(), width - 40);
    EXPECT_EQ(title.maxY(), rows.minY() - 20);
    // The room spans the full width, from the safe area's top down to the question's top.
    const ui::Rect room = page->containerImageView->frame();
    EXPECT_EQ(room, (ui::Rect{0, safeTop, width, title.minY() - safeTop}));
    const ui::Size size = page->viewModel->content.imageSize;
    const ui::Rect picture = page->imageView->frame();
    // The picture is not scaled to the room; its frame keeps the size from the view model.
    EXPECT_EQ(picture.size, size);
    EXPECT_EQ(picture.center(), (ui::Point{width / 2, room.height() / 2}));
    // Restarts the fixture so the next case launches on its own device.
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace sentrova
