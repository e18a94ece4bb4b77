/*
 * Carries out the router's screen changes. `present` records the style on the screen, then maps
 * each style case to a platform modal style, a push onto the source's navigation stack, a root
 * swap, or a custom presentation through an `Overtura` presenter set as the screen's transitioning
 * delegate. `close` reads the style the source recorded to choose between dismissing and popping.
 * The source is locked from its weak pointer on each call, so a released source turns
 * presentations and pushes into no-ops. `setRoot` needs no source and goes through the first
 * connected scene's window.
 */
#include "navigation/BaseRouter.h"

#include "navigation/ContainerViewController.h"
#include "navigation/PresentableNavigationController.h"
#include "platform/ui/Application.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace sentrova {

namespace ui = platform::ui;

namespace {
// The background opacity for pop-ups, much lighter than the 0.7 that `Overtura` defaults to.
constexpr float kPopUpOpacity = 0.1f;

// The window that the delegate of the first connected scene keeps, or null.
std::shared_ptr<ui::Window> sceneWindow() {
  const auto& scenes = ui::Application::shared().connectedScenes();
  if (scenes.empty()) return nullptr;
  // Only the front scene is examined: if the first scene is not a window scene, the result is null
  // even when later scenes have windows.
  auto* windowScene = dynamic_cast<ui::WindowScene*>(scenes.front().get());
  if (!windowScene) return nullptr;
  auto* delegate = dynamic_cast<ui::WindowSceneDelegate*>(windowScene->delegate.get());
  return delegate ? delegate->window : nullptr;
}

// Shows `screen` from the source with a presenter of ours.
void presentWith(ui::ViewController* source, const std::shared_ptr<ui::ViewController>& screen,
                 const std::shared_ptr<Overtura>& presenter, bool animated) {
  // Setting both before `present` sends the presentation through the presenter's
  // `presentationController` and animator methods. With a null source the screen is still changed
  // but nothing is shown.
  screen->transitioningDelegate = presenter;
  screen->modalPresentationStyle = ui::ModalPresentationStyle::custom;
  if (source) source->present(screen, animated);
}

// A fresh presenter of a pop-up or sheet: slides up from below on black.
std::shared_ptr<Overtura> sheetPresenter(ModalSize width, ModalSize height,
                                         ModalCenterPosition center, bool dismissOnTap,
                                         bool dismissOnSwipe, float opacity, bool moveUp) {
  auto presenter =
      std::make_shared<Overtura>(PresentationType::custom(width, height, std::move(center)));
  presenter->transitionType = TransitionType::coverVertical();
  presenter->backgroundColor = ui::Color::black();
  presenter->backgroundOpacity = opacity;
  presenter->dismissOnSwipe = dismissOnSwipe;
  // Sheets are dismissed only by a downward swipe; `moveUp` chooses between shifting above the
  // keyboard and staying put.
  presenter->dismissOnSwipeDirection = DismissSwipeDirection::bottom;
  presenter->keyboardTranslationType =
      moveUp ? KeyboardTranslationType::moveUp : KeyboardTranslationType::none;
  presenter->backgroundTap =
      dismissOnTap ? BackgroundTapAction::dismiss : BackgroundTapAction::noAction;
  return presenter;
}

// The presenter a screen (or the first screen of a navigation controller) supplies.
std::shared_ptr<Overtura> ownPresenter(ui::ViewController& screen) {
  // A screen that is itself `Overturable` wins; otherwise only the navigation controller's first
  // screen is checked, not its top one. Null makes the `Overtura` style show nothing.
  if (auto* overturable = dynamic_cast<Overturable*>(&screen)) return overturable->presenter();
  if (auto* navigation = dynamic_cast<ui::NavigationController*>(&screen))
    if (!navigation->viewControllers().empty())
      if (auto* first = dynamic_cast<Overturable*>(navigation->viewControllers().front().get()))
        return first->presenter();
  return nullptr;
}

// Shows `screen` from the source with a platform presentation style.
void presentFrom(ui::ViewController* source, std::shared_ptr<ui::ViewController> screen,
                 ui::ModalPresentationStyle modalStyle, bool animated) {
  screen->modalPresentationStyle = modalStyle;
  if (source) source->present(std::move(screen), animated);
}
}  // namespace

// One presenter is made per router and reused for every modal-like push, with the same right-side
// transition for entering and leaving.
BaseRouter::BaseRouter(std::weak_ptr<ui::ViewController> source)
    : sourceViewController(std::move(source)),
      modalLikePushOvertura(std::make_shared<Overtura>(PresentationType::fullScreen())) {
  modalLikePushOvertura->transitionType =
      TransitionType::coverHorizontalFromRight(kModalLikePushDuration);
  modalLikePushOvertura->dismissTransitionType =
      TransitionType::coverHorizontalFromRight(kModalLikePushDuration);
}

void BaseRouter::present(std::shared_ptr<ui::ViewController> screen, BasePresentationStyle style) {
  if (!screen) return;
  // The style is written before anything is shown, so the screen keeps it even when the source is
  // gone or no branch presents it.
  if (auto* presentable = dynamic_cast<Presentable*>(screen.get()))
    presentable->setPresentationStyle(style);
  // Locked once and captured by reference. Each branch copes with a null source: `presentFrom` and
  // `presentWith` skip the present call, and `push` locks again itself.
  auto source = sourceViewController.lock();
  using Style = BasePresentationStyle;
  std::visit(
      [&](const auto& c) {
        using Case = std::decay_t<decltype(c)>;
        // Here the source serves only as a guard; `setRoot` itself does not use it.
        if constexpr (std::is_same_v<Case, Style::Root>) {
          if (source) setRoot(screen, c.animated);
        } else if constexpr (std::is_same_v<Case, Style::Modal> ||
                             std::is_same_v<Case, Style::Alert>) {
          // An alert is shown exactly like a modal: full screen, with the platform's animation.
          presentFrom(source.get(), screen, ui::ModalPresentationStyle::fullScreen, c.animated);
        } else if constexpr (std::is_same_v<Case, Style::ModalOverCurrentContext>) {
          presentFrom(source.get(), screen, ui::ModalPresentationStyle::overCurrentContext,
                      c.animated);
        } else if constexpr (std::is_same_v<Case, Style::ModalSheet>) {
          presentFrom(source.get(), screen, ui::ModalPresentationStyle::formSheet, c.animated);
        } else if constexpr (std::is_same_v<Case, Style::Push>) {
          push(screen, c.animated);
        } else if constexpr (std::is_same_v<Case, Style::BottomSheet>) {
          // The sheet spans the whole screen width and is pinned to the bottom: on an
          // 844-point-high screen, a 300-point sheet gets origin (0, 544).
          const auto screenSize = ui::DeviceProfile::current().screenSize;
          const auto height = static_cast<float>(c.height);
          auto presenter = sheetPresenter(
              ModalSize::custom(static_cast<float>(screenSize.width)), ModalSize::custom(height),
              ModalCenterPosition::customOrigin(
                  {0, static_cast<float>(screenSize.height) - height}),
              c.dismissOnTap, c.dismissOnSwipe, c.backgroundOpacity, c.moveUpKeyboard);
          // Blur is on exactly when a blur style is given; the optional style is copied as is.
          presenter->blurBackground = c.blur.has_value();
          presenter->blurStyle = c.blur;
          presentWith(source.get(), screen, presenter, c.animated);
        } else if constexpr (std::is_same_v<Case, Style::PopUp>) {
          // Pop-ups are centred, use the fixed light opacity and always move up for the keyboard.
          auto presenter = sheetPresenter(ModalSize::custom(static_cast<float>(c.width)),
                                          ModalSize::custom(static_cast<float>(c.height)),
                                          ModalCenterPosition::center(), c.dismissOnTap,
                                          c.dismissOnSwipe, kPopUpOpacity, true);
          presentWith(source.get(), screen, presenter, c.animated);
        } else if constexpr (std::is_same_v<Case, Style::ModalLikePush>) {
          // Uses the router's shared presenter and is animated whatever the case's flag says.
          presentWith(source.get(), screen, modalLikePushOvertura, true);
        } else if constexpr (std::is_same_v<Case, Style::Overtura>) {
          // When the screen supplies no presenter, nothing is presented, and the style written
          // above stays on the screen.
          if (auto presenter = ownPresenter(*screen))
            presentWith(source.get(), screen, presenter, true);
        }
      },
      style.value());
}

void BaseRouter::push(std::shared_ptr<ui::ViewController> screen, bool animated) {
  auto source = sourceViewController.lock();
  // Only a source inside a navigation controller can push; in any other case the call returns
  // without notice.
  ui::NavigationController* navigation = source ? source->navigationController() : nullptr;
  if (!navigation || !screen) return;
  navigation->pushViewController(std::move(screen), animated);
  navigation->view();  // the back swipe is made with the view
  if (auto pop = navigation->interactivePopGestureRecognizer()) {
    pop->setEnabled(true);
    // The router becomes the back swipe's delegate, so `shouldBeRequiredToFailBy` sets its
    // priority. The recognizer belongs to the navigation controller, so the router that pushed
    // last is its delegate.
    pop->delegate = *this;
  }
}

void BaseRouter::close(bool animated, bool toRoot) {
  auto source = sourceViewController.lock();
  if (!source) return;
  // This check comes before the navigation controller, so these screens dismiss even when one is
  // reachable; `toRoot` has no effect for them.
  if (auto* presentable = dynamic_cast<Presentable*>(source.get())) {
    auto style = presentable->presentationStyle();
    if (style.is<BasePresentationStyle::ModalLikePush>() ||
        style.is<BasePresentationStyle::Overtura>()) {
      source->dismiss(animated);
      return;
    }
  }
  // Any other source that has a navigation controller pops, whatever style it recorded.
  if (auto* navigation = source->navigationController()) {
    if (toRoot)
      navigation->popToRootViewController(animated);
    else
      navigation->popViewController(animated);
    return;
  }
  // Reached only by sources that have no navigation controller and were not shown like a push or
  // by their own presenter.
  source->dismiss(animated);
}

bool BaseRouter::shouldBeRequiredToFailBy(ui::GestureRecognizer& /*recognizer*/,
                                          ui::GestureRecognizer& /*other*/) {
  // Returning true for every pair makes each other gesture wait until the back swipe has failed.
  return true;
}

void BaseRouter::setRoot(std::shared_ptr<ui::ViewController> screen, bool animated) {
  // Both the navigation controller and the container hold `screen`. They are built before the
  // window check, so without a window they are simply dropped.
  auto nc = std::make_shared<PresentableNavigationController>(screen);
  auto container = std::make_shared<ContainerViewController>(screen, nc);
  auto window = sceneWindow();
  if (!window) return;
  if (!animated) {
    window->setRootViewController(container);
    return;
  }
  ui::AnimationOptions options;
  options.transitionCrossDissolve = true;
  // The block looks the window up again rather than using `window`, so the root goes to whichever
  // window the first scene has when the block runs.
  ui::View::transition(*window, kRootDissolveDuration, options, [container] {
    if (auto current = sceneWindow()) current->setRootViewController(container);
  });
}

}  // namespace sentrova
