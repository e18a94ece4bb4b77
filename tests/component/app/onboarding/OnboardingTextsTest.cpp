// Texts looked up by key in the onboarding flows (the dark flows' keyed answers, the
// introductions' titles and descriptions) are taken when the page list is built: a page shown
// later keeps them, even if the translations have changed since.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "onboarding/OnboardingStandartAnimatedViewController.h"
#include "onboarding/OnboardingStandartViewController.h"
#include "onboarding/OnboardingViewController.h"
#include "onboarding/Validatable.h"
#include "services/LocalizationManager.h"
#include "support/AppLaunch.h"

namespace sentrova {
namespace {

class OnboardingTextsTest : public AppLaunchTest {
 protected:
  void SetUp() override {
    AppLaunchTest::SetUp();
    // Every text reads "<key> v<version>", with the version the test sets.
    LocalizationManager::Configuration c;
    c.preferredLanguages = {"en"};
    c.resourceString = [this](std::string_view key) {
      return std::string(key) + " v" + std::to_string(version);
    };
    LocalizationManager::installShared(LocalizationManager::create(std::move(c)));
  }
  void TearDown() override {
    AppLaunchTest::TearDown();
    LocalizationManager::installShared(nullptr);
  }

  int version = 1;
};

TEST_F(OnboardingTextsTest, KeyedTextsStayAsTheyWereWhenTheListWasBuilt) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<platform::ui::ViewController>()> make;
    int page;  // reached by continue, every page let through
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases{
      {"dark flow",
       [] {
         return makeScreen<OnboardingViewController>(
             std::make_shared<OnboardingViewModel>(OnboardingViewModel::ViewType::twoOne));
       },
       9,
       {"option_disco v1", "option_sos v1"}},
      {"introduction with videos",
       [] {
         return makeScreen<OnboardingStandartAnimatedViewController>(
             std::make_shared<BaseViewModel>());
       },
       3,
       {"alert_title v1", "alert_desc_phone v1"}},
      {"introduction with pictures",
       [] {
         return makeScreen<OnboardingStandartViewController>(std::make_shared<BaseViewModel>());
       },
       3,
       {"alert_title v1", "alert_desc v1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    version = 1;
    launch();
    settle(0);
    auto screen = c.make();
    BaseRouter::setRoot(screen, false);
    settle(0.1);
    version = 2;  // the translations change while the flow is open
    auto walk = [&](auto& flow) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(c.page); ++i) {
        if (auto* page = dynamic_cast<Validatable*>(flow.viewControllers()[i].get()))
          page->isValid = true;
        tap(middle(flow.continueButtonView()));
        settle(0.5);
      }
    };
    if (auto* questions = dynamic_cast<OnboardingViewController*>(screen.get()))
      walk(*questions);
    else
      walk(dynamic_cast<OnboardingIntroduction&>(*screen));
    const std::string views = stage->describeViews();
    for (const auto& text : c.texts)
      EXPECT_NE(views.find(text + "\""), std::string::npos) << text << "\n" << views;
    EXPECT_EQ(views.find(" v2\""), std::string::npos) << views;
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace sentrova
