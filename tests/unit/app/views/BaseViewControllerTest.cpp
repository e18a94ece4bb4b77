// Screen and view base classes: the order of the set-up steps, the navigation bar, the recorded
// presentation style, the router's source, subviews made on first use.

#include <gtest/gtest.h>

#include <set>

#include "extensions/Lazy.h"
#include "models/BaseViewModel.h"
#include "navigation/PresentableNavigationController.h"
#include "platform/foundation/Runtime.h"
#include "views/BaseView.h"
#include "views/BaseViewController.h"

using namespace sentrova;
namespace ui = platform::ui;
using platform::foundation::Simulation;

namespace {

using Steps = std::vector<std::string>;

// Overrides the steps named in `overridden`; each override notes itself.
class StepScreen : public BaseViewController<BaseViewModel> {
 public:
  // overridden names the steps this screen records; the other overrides run but record nothing.
  StepScreen(std::shared_ptr<BaseViewModel> model, std::set<std::string> overridden)
      : BaseViewController(std::move(model)), overridden_(std::move(overridden)) {}
  Steps steps;
  void addObservers() override { note("addObservers"); }
  void setupAppearance() override { note("setupAppearance"); }
  void setupLayout() override { note("setupLayout"); }
  void setupBindings() override { note("setupBindings"); }

 private:
  // Filters by name so a case can check that the base class ran exactly the steps it lists.
  void note(const std::string& step) {
    if (overridden_.count(step)) steps.push_back(step);
  }
  std::set<std::string> overridden_;
};

// Steps run only on the first view() call, always in the order addObservers, setupAppearance,
// setupLayout, setupBindings. That is not the std::set's alphabetical order, which puts
// setupBindings before setupLayout, so the order comes from the base class. Inside a navigation
// controller the bar ends up hidden.
TEST(BaseViewController, StepsRunInOrderWhenTheViewLoadsAndTheBarIsHidden) {
  struct Case {
    std::set<std::string> overridden;
    bool inNavigation;
    Steps expected;
  };
  const std::vector<Case> cases = {
      {{}, true, {}},
      {{"setupLayout"}, true, {"setupLayout"}},
      {{"setupBindings", "addObservers", "setupLayout", "setupAppearance"},
       false,
       {"addObservers", "setupAppearance", "setupLayout", "setupBindings"}},
  };
  for (const auto& c : cases) {
    auto screen = makeScreen<StepScreen>(std::make_shared<BaseViewModel>(), c.overridden);
    EXPECT_TRUE(screen->steps.empty()) << "nothing runs before the view is needed";
    std::shared_ptr<PresentableNavigationController> nav;
    if (c.inNavigation) nav = std::make_shared<PresentableNavigationController>(screen);
    screen->view();
    EXPECT_EQ(screen->steps, c.expected);
    if (nav) {
      EXPECT_TRUE(nav->isNavigationBarHidden());
    }
    screen->view();
    EXPECT_EQ(screen->steps, c.expected) << "once only";
  }
}

// The router's back pointer is weak: once the test drops its only reference to the screen, the
// router expires too, so the screen owns the router and not the other way round.
TEST(BaseViewController, NewScreenRecordsNoneAndOwnsARouterThatPointsBackWeakly) {
  auto screen = makeScreen<StepScreen>(std::make_shared<BaseViewModel>(), std::set<std::string>{});
  EXPECT_EQ(screen->presentationStyle(), BasePresentationStyle::none());
  ASSERT_TRUE(screen->router);
  EXPECT_EQ(screen->router->sourceViewController.lock(), screen);
  EXPECT_EQ(screen->preferredStatusBarStyle(), ui::StatusBarStyle::darkContent);
  std::weak_ptr<BaseRouter> router = screen->router;
  screen.reset();
  EXPECT_TRUE(router.expired()) << "no cycle between the screen and its router";
}

// The navigation controller reads the style of the visible (top) screen but writes to its first
// screen; with a plain ViewController a write is dropped and a read gives none.
TEST(PresentableNavigationController, ReadsTheVisibleScreenAndWritesTheFirst) {
  auto first = makeScreen<StepScreen>(std::make_shared<BaseViewModel>(), std::set<std::string>{});
  auto second = makeScreen<StepScreen>(std::make_shared<BaseViewModel>(), std::set<std::string>{});
  auto nav = std::make_shared<PresentableNavigationController>(first);
  nav->pushViewController(second, false);
  second->setPresentationStyle(BasePresentationStyle::push(true));
  EXPECT_EQ(nav->presentationStyle(), BasePresentationStyle::push(true));
  nav->setPresentationStyle(BasePresentationStyle::root(true));
  EXPECT_EQ(first->presentationStyle(), BasePresentationStyle::root(true));
  EXPECT_EQ(second->presentationStyle(), BasePresentationStyle::push(true));

  // Screens that record nothing: reading gives none, writing is dropped.
  auto plainNav =
      std::make_shared<PresentableNavigationController>(std::make_shared<ui::ViewController>());
  plainNav->setPresentationStyle(BasePresentationStyle::modal(true));
  EXPECT_EQ(plainNav->presentationStyle(), BasePresentationStyle::none());
}

// Equality compares the case and its whole payload, including whether a blur is present and the
// blur's colour; a default-built style holds the same alternative as none().
TEST(BasePresentationStyle, EqualOnlyForTheSameCaseAndPayload) {
  OverturaBlur blur{20, std::nullopt, 0.8};
  auto sheet = [](std::optional<OverturaBlur> b) {
    return BasePresentationStyle::bottomSheet({.animated = true,
                                               .height = 300,
                                               .dismissOnTap = true,
                                               .dismissOnSwipe = false,
                                               .backgroundOpacity = 0.5f,
                                               .moveUpKeyboard = false,
                                               .blur = b});
  };
  EXPECT_EQ(sheet(blur), sheet(blur));
  EXPECT_NE(sheet(std::nullopt), sheet(blur));
  EXPECT_NE(sheet(blur), sheet(OverturaBlur{20, ui::Color::black(), 0.8}));
  EXPECT_NE(BasePresentationStyle::modal(true), BasePresentationStyle::alert(true));
  EXPECT_NE(BasePresentationStyle::push(true), BasePresentationStyle::push(false));
  EXPECT_EQ(BasePresentationStyle::popUp({.animated = true,
                                          .width = 145,
                                          .height = 145,
                                          .dismissOnTap = false,
                                          .dismissOnSwipe = false})
                .get<BasePresentationStyle::PopUp>()
                ->width,
            145);
  EXPECT_EQ(BasePresentationStyle().value().index(), BasePresentationStyle::none().value().index());
}

// type_ is set before any setup step runs, since create builds the whole object first; the lazy
// icon copies it into its tag when first built, inside setupLayout's addSubview.
class TabView : public BaseView {
 public:
  explicit TabView(int type) : type_(type) {}
  Steps steps;
  int seenType = -1;
  Lazy<ui::View> icon{[this](ui::View& v) { v.tag = type_; }};
  void setupAppearance() override { steps.push_back("setupAppearance"); }
  void setupLayout() override {
    steps.push_back("setupLayout");
    seenType = type_;
    addSubview(icon.ptr());
  }
  void setupBindings() override { steps.push_back("setupBindings"); }

 private:
  int type_;
};

// After creation all three steps have run and the view has an empty frame; the icon added in
// setupLayout is the same object every later access returns.
TEST(BaseView, SetupSeesTheSubclassConfigurationAndLazySubviewsAreKept) {
  auto view = BaseView::create<TabView>(3);
  EXPECT_EQ(view->steps, (Steps{"setupAppearance", "setupLayout", "setupBindings"}));
  EXPECT_EQ(view->seenType, 3);
  EXPECT_EQ(view->frame(), ui::Rect{});
  EXPECT_EQ(&view->icon.get(), view->subviews().front().get());
  EXPECT_EQ(&view->icon.get(), &view->icon.get());
  EXPECT_EQ(view->icon->tag, 3);
}

}  // namespace
