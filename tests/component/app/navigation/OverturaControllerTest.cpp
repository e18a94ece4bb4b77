// The presentation controller through the router and the presenter: placement, the chrome, taps,
// swipes with the delegate's veto, the keyboard, the context frame, and what is freed when.

#include <gtest/gtest.h>

#include "navigation/BaseRouter.h"
#include "navigation/KeyboardTranslationType.h"
#include "navigation/Overtura.h"
#include "navigation/OverturaController.h"
#include "navigation/PresentableNavigationController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Runtime.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "support/PresentationTestScreen.h"

using namespace sentrova;

namespace ui = platform::ui;
namespace fd = platform::foundation;
using platform::foundation::Simulation;
using Style = BasePresentationStyle;

namespace {

// Says no to every dismissal and counts the questions.
class VetoScreen : public TestContentScreen, public OverturaDelegate {
 public:
  // A screen that is also its own Overtura delegate, so every swipe asks this object.
  VetoScreen() : TestContentScreen("veto") {}
  int asked = 0;
  // Counts each question and answers false whatever the argument.
  std::optional<bool> overturaShouldDismiss(bool) override {
    ++asked;
    return false;
  }
};

// A view sized by its constraints: 100 x 50 content with 10-point margins.
class FittingScreen : public TestContentScreen {
 public:
  FittingScreen() : TestContentScreen("fitting") {}
  // A 100 x 50 box with 10 points on every side gives a fitting size of 120 x 70, which
  // AlertAndDynamicSizes checks.
  void setupLayout() override {
    auto box = std::make_shared<ui::View>();
    view().addSubview(box);
    box->makeConstraints([](ui::ConstraintMaker& make) {
      make.edges().equalToSuperview().inset(10);
      make.size().equalTo(ui::Size{100, 50});
    });
  }
};

class OverturaControllerTest : public ::testing::Test {
 protected:
  // Each test starts from a reset simulation and a fresh window whose root is a navigation
  // controller around the root screen.
  void SetUp() override {
    Simulation::reset();
    root = makeScreen<TestContentScreen>("root");
    window = windowWithNavigation(root);
    // The tests read nav->presentedViewController() to see what is on screen, so this cast has to
    // succeed.
    nav = std::dynamic_pointer_cast<PresentableNavigationController>(window->rootViewController());
  }
  void TearDown() override {
    // Dropping the window first releases its presentations before the simulation is reset.
    window.reset();
    Simulation::reset();
  }
  // Shows `screen` with its own presenter through the router's `overtura` style.
  void present(const std::shared_ptr<TestContentScreen>& screen,
               std::shared_ptr<Overtura> presenter) {
    screen->ownPresenter = std::move(presenter);
    root->router->present(screen, Style::overtura());
    // Half a second of frames lets the presenting animation finish before the test reads frames.
    settle(0.5);
  }
  // Shows `screen` as a box of 340 x 200 in the middle that swipes dismiss in `direction`. Wider
  // than high, so that a swipe measured against the wrong side of it is told apart.
  void presentSwipeable(const std::shared_ptr<TestContentScreen>& screen,
                        DismissSwipeDirection direction) {
    // In the 390 x 844 window the box spans x 25 to 365 and y 322 to 522, centred on (195, 422).
    auto presenter = std::make_shared<Overtura>(PresentationType::custom(
        ModalSize::custom(340), ModalSize::custom(200), ModalCenterPosition::center()));
    presenter->dismissOnSwipe = true;
    presenter->dismissOnSwipeDirection = direction;
    present(screen, presenter);
  }
  // Advances simulated time in 1/60 s frames, laying out the window after each so animations and
  // layout keep pace.
  void settle(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      Simulation::advance(1.0 / 60);
      window->layoutIfNeeded();
    }
  }
  // Moves the finger in 6 equal steps over `seconds`, so the release speed is the distance over
  // the time; 130 points in 0.05 s is 2600 points a second. Settles afterwards so a dismissal or
  // spring-back can finish.
  void drag(ui::Point from, ui::Point to, double seconds) {
    ui::TouchDispatcher touches(*window);
    touches.touchDown(from);
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
      Simulation::advance(seconds / steps);
      const double t = double(i) / steps;
      touches.touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touches.touchUp(to);
    settle(0.5);
  }
  // A 0.05 s press and release at one point, then time for any dismissal to finish.
  void tap(ui::Point at) {
    ui::TouchDispatcher touches(*window);
    touches.touchDown(at);
    Simulation::advance(0.05);
    touches.touchUp(at);
    settle(0.5);
  }
  // Null when the screen has no presentation controller or one of another kind.
  static OverturaController* controllerOf(const TestContentScreen& screen) {
    return dynamic_cast<OverturaController*>(screen.presentationController());
  }
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<TestContentScreen> root;
  std::shared_ptr<PresentableNavigationController> nav;
};

TEST_F(OverturaControllerTest, ThePopUpSitsCentredOnAFaintDimAndIgnoresBackgroundTaps) {
  auto popUp = makeScreen<TestContentScreen>("popUp");
  root->router->present(popUp, Style::popUp({.animated = true,
                                             .width = 145,
                                             .height = 145,
                                             .dismissOnTap = false,
                                             .dismissOnSwipe = false}));
  settle(0.5);
  auto* controller = controllerOf(*popUp);
  ASSERT_NE(controller, nullptr);
  // 145 x 145 centred in the 390 x 844 window: x = (390 - 145) / 2 = 122.5, y = (844 - 145) / 2 =
  // 349.5.
  EXPECT_EQ(popUp->view().frame(), (ui::Rect{122.5, 349.5, 145, 145}));
  EXPECT_EQ(popUp->view().layer().cornerRadius(), 0) << "custom sizes get square corners";
  // The pop-up's dim is black at 0.1 alpha and fully shown once the presentation has settled.
  EXPECT_EQ(controller->chromeView().backgroundColor(), ui::Color::black().withAlpha(0.1f));
  EXPECT_EQ(controller->chromeView().alpha(), 1);
  EXPECT_EQ(controller->keyboardTranslationType, KeyboardTranslationType::moveUp);
  // A point on the dim, well outside the pop-up.
  tap({20, 20});
  EXPECT_EQ(nav->presentedViewController(), popUp.get()) << "no tap dismissal";
}

TEST_F(OverturaControllerTest, TheDimTakesTheOpacityAsItsAlphaWhateverTheColoursOwn) {
  auto screen = makeScreen<TestContentScreen>("tinted");
  auto presenter = std::make_shared<Overtura>(PresentationType::popup());
  // Red with its own alpha 0.5 and an opacity of 0.3: the dim must come out at 0.3, not 0.5 x 0.3
  // = 0.15.
  presenter->backgroundColor = ui::Color::rgba(1, 0, 0, 0.5);
  presenter->backgroundOpacity = 0.3f;
  present(screen, presenter);
  auto* controller = controllerOf(*screen);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->chromeView().backgroundColor(), ui::Color::rgba(1, 0, 0, 0.3f))
      << "the opacity replaces the colour's alpha; it does not scale it";
}

TEST_F(OverturaControllerTest, AlertAndDynamicSizes) {
  auto alert = makeScreen<TestContentScreen>("alert");
  present(alert, std::make_shared<Overtura>(PresentationType::alert()));
  // 270 x 180 centred: x = (390 - 270) / 2 = 60 and y = (844 - 180) / 2 = 332; alerts get a corner
  // radius of 4.
  EXPECT_EQ(alert->view().frame(), (ui::Rect{60, 332, 270, 180}));
  EXPECT_EQ(alert->view().layer().cornerRadius(), 4);
  // Dismissed without animation so the next presentation starts from an empty stack.
  alert->dismiss(false);
  settle(0.1);

  auto fitting = makeScreen<FittingScreen>();
  present(fitting, std::make_shared<Overtura>(
                       PresentationType::dynamic(ModalCenterPosition::customOrigin({10, 20}))));
  // The fitting size of 120 x 70 (100 x 50 plus 10 on each side), placed at the custom origin (10,
  // 20).
  EXPECT_EQ(fitting->view().frame(), (ui::Rect{10, 20, 120, 70}));
}

TEST_F(OverturaControllerTest, TheContextFrameIsTheViewsBoundsInTheWindow) {
  auto context = std::make_shared<ui::ViewController>();
  auto holder = std::make_shared<ui::View>(ui::Rect{0, 40, 390, 600});
  root->view().addSubview(holder);
  context->view().setFrame({0, 60, 390, 400});
  holder->addSubview(context->viewPtr());
  Overtura presenter(PresentationType::fullScreen());
  presenter.setViewControllerForContext(context);
  // The holder at y 40 plus the view's own y 60 puts it at y 100 in the window; the size stays the
  // view's 390 x 400.
  EXPECT_EQ(presenter.contextFrameForPresentation(), (ui::Rect{0, 100, 390, 400}));
  // No context controller, or one whose view never loaded, gives no frame.
  presenter.setViewControllerForContext(nullptr);
  EXPECT_EQ(presenter.contextFrameForPresentation(), std::nullopt);
  presenter.setViewControllerForContext(std::make_shared<ui::ViewController>());
  EXPECT_EQ(presenter.contextFrameForPresentation(), std::nullopt) << "no view loaded";
}

TEST_F(OverturaControllerTest, ADelegatesNoKeepsTheViewWhicheverWayTheSwipeGoes) {
  using D = DismissSwipeDirection;
  struct Case {
    D direction;
    ui::Point from, to;
  };
  // The centre of the swipeable box, so every drag starts on the presented view.
  const ui::Point c{195, 422};
  for (const auto& k : std::vector<Case>{{D::bottom, c, {195, 800}},
                                         {D::top, c, {195, 30}},
                                         {D::left, c, {5, 422}},
                                         {D::right, c, {385, 422}},
                                         {D::bottom, {195, 422}, {195, 380}}}) {
    SCOPED_TRACE(int(k.direction));
    auto screen = makeScreen<VetoScreen>();
    presentSwipeable(screen, k.direction);
    const ui::Rect placed = screen->view().frame();
    // All in 0.05 s, fast enough that the far drags would dismiss without the veto: 378 points
    // down is 7560 points a second.
    drag(k.from, k.to, 0.05);
    EXPECT_EQ(screen->asked, 1) << "asked when the swipe began";
    EXPECT_EQ(nav->presentedViewController(), screen.get());
    EXPECT_EQ(screen->view().frame(), placed) << "sprung back";
    // Clears the presentation without animation before the next case.
    screen->dismiss(false);
    settle(0.1);
  }
}

// Without a veto, a swipe the way of its direction follows the finger along that axis only and
// dismisses past half the view's size along it (100 points up or down, 170 sideways) or faster
// than 1000 points a second, else springs back; a swipe the other way leaves the view where it is.
// The slow swipes of 130 points tell the two sizes apart.
TEST_F(OverturaControllerTest, ASwipeFollowsItsDirectionAndDismissesFarOrFastEnough) {
  using D = DismissSwipeDirection;
  // dismissed: gone after release; sprungBack: followed the finger, then returned; stayed: never
  // moved at all.
  enum Outcome { dismissed, sprungBack, stayed };
  struct Case {
    D direction;
    ui::Point to;
    double seconds;
    Outcome outcome;
  };
  const ui::Point c{195, 422};  // the middle of the 340 x 200 view
  // Per vertical direction: 130 points in 0.5 s passes half of 200 and dismisses; 50 points
  // springs back; 80 points in 0.05 s is 1600 points a second and dismisses; 50 points the other
  // way stays. Sideways: 190 points passes half of 340 and dismisses, 130 stays under 170 and
  // springs back, 80 in 0.05 s dismisses by speed, 50 the other way stays.
  const std::vector<Case> cases = {
      {D::bottom, {195, 552}, 0.5, dismissed},  {D::bottom, {195, 472}, 0.5, sprungBack},
      {D::bottom, {195, 502}, 0.05, dismissed}, {D::bottom, {195, 372}, 0.5, stayed},
      {D::top, {195, 292}, 0.5, dismissed},     {D::top, {195, 372}, 0.5, sprungBack},
      {D::top, {195, 342}, 0.05, dismissed},    {D::top, {195, 472}, 0.5, stayed},
      {D::left, {5, 422}, 0.5, dismissed},      {D::left, {65, 422}, 0.5, sprungBack},
      {D::left, {115, 422}, 0.05, dismissed},   {D::left, {245, 422}, 0.5, stayed},
      {D::right, {385, 422}, 0.5, dismissed},   {D::right, {325, 422}, 0.5, sprungBack},
      {D::right, {275, 422}, 0.05, dismissed},  {D::right, {145, 422}, 0.5, stayed},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << int(k.direction) << " to " << k.to.x << "," << k.to.y
                                      << " in " << k.seconds << " s");
    auto screen = makeScreen<TestContentScreen>("swiped");
    presentSwipeable(screen, k.direction);
    const ui::Rect placed = screen->view().frame();
    {
      ui::TouchDispatcher touches(*window);
      touches.touchDown(c);
      const int steps = 6;
      for (int i = 1; i <= steps; ++i) {
        Simulation::advance(k.seconds / steps);
        const double t = double(i) / steps;
        touches.touchMove({c.x + (k.to.x - c.x) * t, c.y + (k.to.y - c.y) * t});
      }
      const ui::Rect held = screen->view().frame();
      const bool vertical = k.direction == D::top || k.direction == D::bottom;
      if (k.outcome == stayed) {
        EXPECT_EQ(held, placed) << "does not follow the other way";
      } else {
        // Both a dismissing and a springing swipe have moved the view along their axis while held.
        EXPECT_NE(vertical ? held.y() : held.x(), vertical ? placed.y() : placed.x());
        EXPECT_EQ(vertical ? held.x() : held.y(), vertical ? placed.x() : placed.y())
            << "follows along its axis only";
      }
      touches.touchUp(k.to);
    }
    settle(0.5);
    // A dismissed screen needs no clean-up; the stack is already empty for the next case.
    if (k.outcome == dismissed) {
      EXPECT_EQ(nav->presentedViewController(), nullptr);
      continue;
    }
    EXPECT_EQ(nav->presentedViewController(), screen.get());
    EXPECT_EQ(screen->view().frame(), placed);
    screen->dismiss(false);
    settle(0.1);
  }
}

// With the default direction and swipes allowed the view stays put under the finger and no swipe
// dismisses it, however far or fast; which way a default swipe would count depends on the type.
TEST_F(OverturaControllerTest, TheDefaultDirectionNeverFollowsTheFingerNorDismisses) {
  struct Case {
    const char* name;
    PresentationType type;
    bool down;  // the swipe's direction
    // What the controller reports as the directions a default swipe would count, one flag each.
    bool bottom, top;
  };
  // The top half counts upward swipes and the pop-up and bottom half count downward ones,
  // whichever way the finger actually goes.
  const std::vector<Case> cases = {
      {"top half, up", PresentationType::topHalf(), false, false, true},
      {"top half, down", PresentationType::topHalf(), true, false, true},
      {"pop-up, down", PresentationType::popup(), true, true, false},
      {"pop-up, up", PresentationType::popup(), false, true, false},
      {"bottom half, down", PresentationType::bottomHalf(), true, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto screen = makeScreen<TestContentScreen>("swiped");
    auto presenter = std::make_shared<Overtura>(k.type);
    presenter->dismissOnSwipe = true;
    // Checks the premise: a presenter left alone has the default direction.
    ASSERT_EQ(presenter->dismissOnSwipeDirection, DismissSwipeDirection::default_);
    present(screen, presenter);
    auto* controller = controllerOf(*screen);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->shouldSwipeBottom(), k.bottom);
    EXPECT_EQ(controller->shouldSwipeTop(), k.top);
    const ui::Rect placed = screen->view().frame();
    const ui::Point from = placed.center();
    // 400 points from the centre, down or up as the row says.
    const ui::Point to{from.x, k.down ? from.y + 400 : from.y - 400};
    {
      ui::TouchDispatcher touches(*window);
      touches.touchDown(from);
      // Four moves of 100 points 0.01 s apart, the frame checked after each.
      for (int i = 1; i <= 4; ++i) {
        Simulation::advance(0.01);
        touches.touchMove({from.x, from.y + (to.y - from.y) * i / 4});
        EXPECT_EQ(screen->view().frame(), placed) << "does not follow the finger";
      }
      touches.touchUp(to);  // a flick of 10,000 points a second
    }
    settle(0.5);
    EXPECT_EQ(nav->presentedViewController(), screen.get()) << "never dismissed";
    EXPECT_EQ(screen->view().frame(), placed);
    screen->dismiss(false);
    settle(0.1);
  }
}

// The top half comes down from above the screen; dismissed with a dissolve, it fades where it
// stands and is whole again once it is gone.
TEST_F(OverturaControllerTest, ATopHalfSlidesDownAndDissolvesWhenDismissed) {
  auto screen = makeScreen<TestContentScreen>("topHalf");
  screen->ownPresenter = std::make_shared<Overtura>(PresentationType::topHalf());
  screen->ownPresenter->dismissTransitionType = TransitionType::crossDissolve();
  root->router->present(screen, Style::overtura());
  // One frame in: the model frame is already the final one while the presentation layer is still
  // on its way.
  Simulation::advance(1.0 / 60);
  const ui::Rect placed = screen->view().frame();
  // 390 x 422 is the width of the window and half its 844-point height.
  EXPECT_EQ(placed, (ui::Rect{0, -1, 390, 422})) << "the top half of the screen";
  // More than half its own height above its final y, so it is sliding in from above.
  EXPECT_LT(screen->view().layer().presentation().frame().y(), -placed.height() / 2)
      << "enters from above";
  EXPECT_EQ(screen->view().alpha(), 1);
  settle(0.5);
  EXPECT_EQ(screen->view().frame(), placed);

  screen->dismiss(true);
  // 0.2 s into the dismissal, partway through the fade.
  Simulation::advance(0.2);
  EXPECT_EQ(screen->view().layer().presentation().frame(), placed) << "does not move";
  const double midAlpha = screen->view().layer().presentation().opacity;
  // Strictly between 0.1 and 0.9: fading gradually, not jumping.
  EXPECT_GT(midAlpha, 0.1);
  EXPECT_LT(midAlpha, 0.9);
  settle(0.4);
  EXPECT_EQ(nav->presentedViewController(), nullptr);
  EXPECT_EQ(screen->view().alpha(), 1) << "whole again after the fade";
}

TEST_F(OverturaControllerTest, TheKeyboardMovesTheSheetAndLayoutLeavesItThere) {
  auto sheet = makeScreen<TestContentScreen>("sheet");
  root->router->present(sheet, Style::bottomSheet({.animated = true,
                                                   .height = 300,
                                                   .dismissOnTap = true,
                                                   .dismissOnSwipe = false,
                                                   .backgroundOpacity = 0.5f,
                                                   .moveUpKeyboard = true,
                                                   .blur = std::nullopt}));
  settle(0.5);
  auto* controller = controllerOf(*sheet);
  auto& center = fd::NotificationCenter::defaultCenter();
  // A 336-point keyboard whose top is at y 508 and whose bottom is the window's bottom, 844.
  const ui::Rect keyboard{0, 508, 390, 336};
  // Posted with empty user info, so there is no end frame.
  center.post(ui::KeyboardNotification::willShow, {}, fd::UserInfo{});
  EXPECT_FALSE(controller->keyboardIsShowing) << "no end frame: ignored";

  center.post(ui::KeyboardNotification::willShow, {},
              fd::UserInfo{{ui::KeyboardNotification::frameEndKey, keyboard}});
  EXPECT_TRUE(controller->keyboardIsShowing);
  // At 0.45 s the sheet is still on its way up, its y still above 208.
  Simulation::advance(0.45);
  EXPECT_GT(sheet->view().layer().presentation().frame().y(), 208) << "0.5 s without a duration";
  settle(0.1);
  // 208 = 508 - 300: the 300-point sheet's bottom meets the keyboard's top.
  EXPECT_EQ(sheet->view().frame().y(), 208);
  // Marks the sheet's container for layout to check that a layout pass does not put the sheet back
  // at 544.
  sheet->view().superview()->setNeedsLayout();
  window->layoutIfNeeded();
  EXPECT_EQ(sheet->view().frame().y(), 208) << "layout leaves the moved frame alone";

  center.post(ui::KeyboardNotification::willHide, {},
              fd::UserInfo{{ui::KeyboardNotification::frameEndKey, keyboard},
                           {ui::KeyboardNotification::animationDurationKey, 0.25}});
  settle(0.3);
  // 544 = 844 - 300: back at the window's bottom, moved over the 0.25 s the notification gave.
  EXPECT_EQ(sheet->view().frame().y(), 544);
  EXPECT_FALSE(controller->keyboardIsShowing);
}

TEST_F(OverturaControllerTest, ControllersAndTheirObserversGoWithTheirPresentations) {
  // Only weak references, so the test itself keeps no controller alive.
  std::vector<std::weak_ptr<ui::PresentationController>> controllers;
  for (int i = 0; i < 3; ++i) {
    auto popUp = makeScreen<TestContentScreen>("popUpTap");
    root->router->present(popUp, Style::popUp({.animated = true,
                                               .width = 145,
                                               .height = 145,
                                               .dismissOnTap = true,
                                               .dismissOnSwipe = false}));
    settle(0.5);
    // The popUp screen goes out of scope at the end of each round, leaving only this weak
    // reference.
    controllers.push_back(controllerOf(*popUp)->weak_from_this());
    tap({20, 20});
    EXPECT_EQ(nav->presentedViewController(), nullptr);
  }
  // After three tap dismissals, no controller outlives its presentation.
  for (auto& weak : controllers) EXPECT_TRUE(weak.expired());
  // The keyboard reaches nobody now.
  fd::NotificationCenter::defaultCenter().post(
      ui::KeyboardNotification::willShow, {},
      fd::UserInfo{{ui::KeyboardNotification::frameEndKey, ui::Rect{0, 508, 390, 336}}});
}

// A controller that something still holds after its dismissal hears no more keyboard news,
// whether a background tap or the screen itself ended the presentation.
TEST_F(OverturaControllerTest, TheKeyboardIsNoLongerObservedOnceDismissed) {
  for (bool byTap : {true, false}) {
    SCOPED_TRACE(byTap ? "background tap" : "the screen's own dismissal");
    auto popUp = makeScreen<TestContentScreen>("popUpKept");
    root->router->present(popUp, Style::popUp({.animated = true,
                                               .width = 145,
                                               .height = 145,
                                               .dismissOnTap = true,
                                               .dismissOnSwipe = false}));
    settle(0.5);
    ASSERT_NE(controllerOf(*popUp), nullptr);
    // Held strongly so the controller outlives the dismissal and could still hear the notification
    // below.
    auto kept =
        std::static_pointer_cast<OverturaController>(controllerOf(*popUp)->shared_from_this());
    if (byTap)
      tap({20, 20});
    else
      popUp->dismiss(true);
    settle(0.5);
    ASSERT_EQ(nav->presentedViewController(), nullptr);
    fd::NotificationCenter::defaultCenter().post(
        ui::KeyboardNotification::willShow, {},
        fd::UserInfo{{ui::KeyboardNotification::frameEndKey, ui::Rect{0, 508, 390, 336}}});
    // Still false: the kept controller stopped observing the keyboard when its presentation ended.
    EXPECT_FALSE(kept->keyboardIsShowing);
  }
}

TEST_F(OverturaControllerTest, ABlurWithoutAStyleIsClearButCatchesTaps) {
  auto screen = makeScreen<TestContentScreen>("clear");
  auto presenter = std::make_shared<Overtura>(PresentationType::popup());
  // A blur is asked for but no blur style is given, so the chrome gets neither a colour nor a blur
  // view.
  presenter->blurBackground = true;
  present(screen, presenter);
  auto* controller = controllerOf(*screen);
  EXPECT_EQ(controller->chromeView().backgroundColor(), std::nullopt);
  EXPECT_EQ(controller->chromeView().subviews().size(), 0u) << "no blur view";
  tap({10, 10});
  EXPECT_EQ(nav->presentedViewController(), nullptr) << "dismissed by the tap";
}

TEST_F(OverturaControllerTest, AWindowDroppedMidPresentationFreesTheChromeAndTheBlur) {
  auto sheet = makeScreen<TestContentScreen>("sheetBlur");
  root->router->present(sheet,
                        Style::bottomSheet({.animated = true,
                                            .height = 300,
                                            .dismissOnTap = true,
                                            .dismissOnSwipe = true,
                                            .backgroundOpacity = 0.5f,
                                            .moveUpKeyboard = false,
                                            .blur = OverturaBlur{20, ui::Color::black(), 0.5}}));
  // Only 0.2 s of frames, so the window is dropped while the presentation may still be settling.
  settle(0.2);
  auto* controller = controllerOf(*sheet);
  ASSERT_NE(controller, nullptr);
  std::weak_ptr<ui::View> chrome = controller->chromeView().weak_from_this();
  ASSERT_EQ(controller->chromeView().subviews().size(), 1u);
  // The one subview of the chrome is the blur view.
  std::weak_ptr<ui::View> blur = controller->chromeView().subviews().front();
  EXPECT_EQ(controller->chromeView().alpha(), 1) << "a blur shows at once";
  std::weak_ptr<ui::ViewController> weakSheet = sheet;
  // Every strong reference the test holds is dropped; runUntilIdle then lets queued work finish,
  // after which the sheet, the chrome and its blur view must all be gone.
  sheet.reset();
  window.reset();
  nav.reset();
  root.reset();
  Simulation::runUntilIdle();
  EXPECT_TRUE(weakSheet.expired());
  EXPECT_TRUE(chrome.expired());
  EXPECT_TRUE(blur.expired());
}

}  // namespace
