/*
 * Carries one custom presentation from setup to dismissal. create builds the controller, and setup
 * copies the presenter's settings, adds tap and pan recognisers and may start keyboard observing.
 * The platform's layout and transition hooks then place the background and chrome layers and size
 * and position the presented view from the presentation type. Taps, swipes and keyboard
 * notifications act on shared state: keyboardIsShowing pauses relayout while the keyboard has
 * moved the view, and the frame recorded at a pan's start anchors the drag.
 */
#include "navigation/OverturaController.h"

#include "extensions/Weakly.h"
#include "navigation/CustomBlurEffectView.h"
#include "navigation/Overtura.h"
#include "platform/foundation/Check.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace sentrova {

namespace ui = platform::ui;
namespace fd = platform::foundation;

namespace {

// A release faster than this along the dismiss direction dismisses, however short the drag.
constexpr double kSwipeVelocity = 1000;
constexpr double kSpringBackDuration = 0.2;
constexpr double kDefaultKeyboardDuration = 0.5;

// Gives no frame when there is no userInfo, the key is missing, or the value is not a Rect.
std::optional<ui::Rect> keyboardEndFrame(const fd::Notification& notification) {
  if (!notification.userInfo) return std::nullopt;
  auto it = notification.userInfo->find(ui::KeyboardNotification::frameEndKey);
  if (it == notification.userInfo->end()) return std::nullopt;
  if (const auto* frame = std::any_cast<ui::Rect>(&it->second)) return *frame;
  return std::nullopt;
}

// Falls back to 0.5 s in the same three cases.
double keyboardAnimationDuration(const fd::Notification& notification) {
  if (!notification.userInfo) return kDefaultKeyboardDuration;
  auto it = notification.userInfo->find(ui::KeyboardNotification::animationDurationKey);
  if (it == notification.userInfo->end()) return kDefaultKeyboardDuration;
  if (const auto* seconds = std::any_cast<double>(&it->second)) return *seconds;
  return kDefaultKeyboardDuration;
}

// How far and how fast a swipe went in `direction` (negative: the other way), the presented
// view's size along it, and the part of the translation along it.
struct SwipeAlong {
  double distance = 0, speed = 0, extent = 0;
  ui::Point translation;
};
// The distance is positive when the finger moves the dismissing way. For top, t.y = -120 gives
// distance 120 and speed -v.y. For default_ every field is zero.
SwipeAlong swipeAlong(DismissSwipeDirection direction, ui::Point t, ui::Point v, ui::Rect frame) {
  using Direction = DismissSwipeDirection;
  switch (direction) {
    case Direction::top:
      return {-t.y, -v.y, frame.height(), {0, t.y}};
    case Direction::bottom:
      return {t.y, v.y, frame.height(), {0, t.y}};
    case Direction::left:
      return {-t.x, -v.x, frame.width(), {t.x, 0}};
    case Direction::right:
      return {t.x, v.x, frame.width(), {t.x, 0}};
    case Direction::default_:
      break;
  }
  return {};
}

// Runs `change` alongside the transition the controller is in, or at once without one.
void alongside(ui::ViewController* controller, const std::function<void()>& change) {
  // When there is no coordinator, or it refuses the alongside animation, the change is applied
  // immediately so it is never lost.
  auto* coordinator = controller ? controller->transitionCoordinator() : nullptr;
  if (!coordinator ||
      !coordinator->animateAlongsideTransition([change](ui::TransitionContext&) { change(); }))
    change();
}

}  // namespace

OverturaController::OverturaController(ui::ViewController& presented,
                                       ui::ViewController* presenting)
    : PresentationController(presented, presenting),
      presentationType(PresentationType::fullScreen()) {}

OverturaController::~OverturaController() { stopObservingKeyboard(); }

std::shared_ptr<OverturaController> OverturaController::create(const Overtura& presenter,
                                                               ui::ViewController& presented,
                                                               ui::ViewController* presenting) {
  // The constructor is protected, so make_shared cannot reach it and the object is built with new.
  std::shared_ptr<OverturaController> controller(new OverturaController(presented, presenting));
  controller->setup(presenter);
  return controller;
}

void OverturaController::setup(const Overtura& presenter) {
  presentationType = presenter.presentationType;
  backgroundTap = presenter.backgroundTap;
  dismissOnSwipe = presenter.dismissOnSwipe;
  dismissOnSwipeDirection = presenter.dismissOnSwipeDirection;
  keyboardTranslationType = presenter.keyboardTranslationType;
  dismissAnimated = presenter.dismissAnimated;
  contextFrameForPresentation = presenter.contextFrameForPresentation();
  outsideContextTap = presenter.outsideContextTap;
  customBackgroundView = presenter.customBackgroundView;

  auto addTap = [this](ui::View& view) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(*this, &OverturaController::chromeViewTapped);
    view.addGestureRecognizer(tap);
  };
  addTap(chromeView());
  // Both recognisers call chromeViewTapped, which looks only at backgroundTap. The background
  // layer is tappable only when outside taps are not passed through.
  if (outsideContextTap != BackgroundTapAction::passthrough) addTap(backgroundView());

  // A blurred presentation gets no background colour; the blur view is built later in
  // presentationTransitionWillBegin.
  if (presenter.blurBackground)
    blur = presenter.blurStyle;
  else
    chromeView().setBackgroundColor(
        presenter.backgroundColor.withAlpha(presenter.backgroundOpacity));
  applyCornerRadius(presenter.roundCorners, presenter.cornerRadius);
  applyDropShadow(presenter.dropShadow);
  if (dismissOnSwipe) {
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget(*this, &OverturaController::presentedViewSwipe);
    presentedControllerView().addGestureRecognizer(pan);
  }
  // The delegate is checked only here. A screen that becomes the delegate later starts no
  // observing unless a translation type is set.
  if (overturaDelegate() || keyboardTranslationType != KeyboardTranslationType::none)
    observeKeyboard();
}

ui::View& OverturaController::presentedControllerView() const {
  auto presented = presentedViewController();
  SENTROVA_CHECK(presented, "A presentation without its presented screen");
  return presented->view();
}

OverturaDelegate* OverturaController::overturaDelegate() const {
  auto presented = presentedViewController();
  if (!presented) return nullptr;
  // Prefers the visible screen of a presented navigation controller, then falls back to the
  // presented controller itself.
  if (auto* navigation = dynamic_cast<ui::NavigationController*>(presented.get()))
    if (auto* visible = dynamic_cast<OverturaDelegate*>(navigation->visibleViewController()))
      return visible;
  return dynamic_cast<OverturaDelegate*>(presented.get());
}

void OverturaController::makeBackground(PassthroughView& view, const char* name) {
  view.name = name;
  view.shouldPassthrough = false;
}

bool OverturaController::shouldSwipeBottom() {
  // Computed on first use and cached, so later changes to the direction or type are not seen.
  if (!shouldSwipeBottom_)
    shouldSwipeBottom_ = dismissOnSwipeDirection == DismissSwipeDirection::bottom ||
                         (dismissOnSwipeDirection == DismissSwipeDirection::default_ &&
                          presentationType.kind() != PresentationType::Kind::topHalf);
  return *shouldSwipeBottom_;
}

bool OverturaController::shouldSwipeTop() {
  if (!shouldSwipeTop_)
    shouldSwipeTop_ = dismissOnSwipeDirection == DismissSwipeDirection::top ||
                      (dismissOnSwipeDirection == DismissSwipeDirection::default_ &&
                       presentationType.kind() == PresentationType::Kind::topHalf);
  return *shouldSwipeTop_;
}

void OverturaController::applyCornerRadius(std::optional<bool> roundCorners, double cornerRadius) {
  const auto kind = presentationType.kind();
  // Without an explicit choice, only alert and popup presentations are rounded. The radius is
  // still passed to a CornerRadiusSettable screen even when the layer is not rounded.
  const bool round = roundCorners.value_or(kind == PresentationType::Kind::alert ||
                                           kind == PresentationType::Kind::popup);
  presentedControllerView().layer().setCornerRadius(round ? cornerRadius : 0);
  if (auto* settable = dynamic_cast<CornerRadiusSettable*>(presentedViewController().get()))
    settable->setCornerRadius(cornerRadius);
}

void OverturaController::applyDropShadow(const std::optional<OverturaShadow>& shadow) {
  auto& layer = presentedControllerView().layer();
  // No shadow hides it through zero opacity. With a shadow, each unset field keeps the layer's
  // current value.
  if (!shadow) {
    layer.setShadowOpacity(0);
    return;
  }
  if (shadow->shadowColor) layer.setShadowColor(*shadow->shadowColor);
  if (shadow->shadowOpacity) layer.setShadowOpacity(*shadow->shadowOpacity);
  if (shadow->shadowOffset) layer.setShadowOffset(*shadow->shadowOffset);
  if (shadow->shadowRadius) layer.setShadowRadius(*shadow->shadowRadius);
}

ui::Rect OverturaController::containerFrame() const {
  if (contextFrameForPresentation) return *contextFrameForPresentation;
  if (ui::View* container = containerView()) return container->bounds();
  return {};
}

ui::Size OverturaController::sizeForChildContentContainer(const ui::ViewController& child,
                                                          ui::Size parent) const {
  const auto pw = static_cast<float>(parent.width), ph = static_cast<float>(parent.height);
  // Dynamic presentations size the child's view to its compressed fitting size and ignore the
  // parent size. view() is reached through a non-const controller.
  if (presentationType.kind() == PresentationType::Kind::dynamic) {
    auto& view = const_cast<ui::ViewController&>(child).view();
    return view.systemLayoutSizeFitting(ui::View::layoutFittingCompressedSize);
  }
  // Each rule is applied to the matching parent dimension, converted to float.
  auto [width, height] = *presentationType.size();
  return {width.width(pw), height.height(ph)};
}

ui::Rect OverturaController::frameOfPresentedViewInContainerView() const {
  const ui::Rect frame = containerFrame();
  auto presented = presentedViewController();
  const ui::Size size =
      presented ? sizeForChildContentContainer(*presented, frame.size) : ui::Size{};
  // A centred position places the midpoint. A 400 by 800 frame with a 300 by 200 view centred at
  // (200, 400) gives the origin (50, 300).
  if (auto center = presentationType.position().centerPoint(frame))
    return {center->x - size.width / 2, center->y - size.height / 2, size.width, size.height};
  return {presentationType.position().point(), size};
}

void OverturaController::containerViewWillLayoutSubviews() {
  // While the keyboard has moved the view, layout is skipped so the shift is not undone.
  if (keyboardIsShowing) return;
  chromeView().setFrame(containerFrame());
  if (ui::View* presented = presentedView())
    presented->setFrame(frameOfPresentedViewInContainerView());
}

void OverturaController::presentationTransitionWillBegin() {
  ui::View* container = containerView();
  if (!container) return;
  auto presenting = presentingViewController();
  // Touches pass through to the presenting view's subviews as they exist when the transition
  // begins.
  auto passThroughPresenter = [&](PassthroughView& view) {
    view.shouldPassthrough = true;
    view.passthroughViews.clear();
    if (!presenting) return;
    for (const auto& sub : presenting->view().subviews()) view.passthroughViews.push_back(sub);
  };
  if (outsideContextTap == BackgroundTapAction::passthrough) passThroughPresenter(backgroundView());
  if (backgroundTap == BackgroundTapAction::passthrough) passThroughPresenter(chromeView());
  backgroundView().setFrame(container->bounds());
  chromeView().setFrame(containerFrame());
  // Indices 0 and 1 put the background at the bottom of the container with the chrome just above
  // it.
  container->insertSubview(backgroundView.ptr(), 0);
  container->insertSubview(chromeView.ptr(), 1);
  if (customBackgroundView) chromeView().addSubview(customBackgroundView);
  if (!blur) {
    // Without blur, the chrome starts transparent and fades in alongside the transition. With
    // blur, only the blur view's alpha is set to 1.
    chromeView().setAlpha(0);
  } else {
    auto blurView = CustomBlurEffectView::create(blur->radius, blur->color, blur->colorAlpha);
    blurView->setFrame(chromeView().bounds());
    blurView->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                                  ui::AutoresizingMask::flexibleHeight);
    chromeView().insertSubview(blurView, 0);
    blurView_ = blurView;
  }
  // The views are captured as shared pointers so the alongside change does not depend on this
  // controller.
  auto chrome = chromeView.ptr();
  auto blurView = blurView_;
  alongside(presentedViewController().get(), [chrome, blurView] {
    if (blurView) blurView->setAlpha(1);
    chrome->setAlpha(1);
  });
}

void OverturaController::dismissalTransitionWillBegin() {
  auto chrome = chromeView.ptr();
  alongside(presentedViewController().get(), [chrome] { chrome->setAlpha(0); });
}

void OverturaController::dismissalTransitionDidEnd(bool completed) {
  // A cancelled dismissal leaves the presentation up, so keyboard observing continues.
  if (completed) stopObservingKeyboard();
}

void OverturaController::chromeViewTapped(ui::GestureRecognizer& gesture) {
  // The checks run in order: the configured action, then a delegate veto (only an explicit false
  // stops it), then the gesture must have ended.
  if (backgroundTap != BackgroundTapAction::dismiss) return;
  if (auto* delegate = overturaDelegate())
    if (delegate->overturaShouldDismiss(keyboardIsShowing) == std::optional<bool>(false)) return;
  if (gesture.state() != ui::GestureState::ended) return;
  stopObservingKeyboard();
  if (auto presenting = presentingViewController()) presenting->dismiss(dismissAnimated);
}

void OverturaController::presentedViewSwipe(ui::PanGestureRecognizer& gesture) {
  if (!dismissOnSwipe) return;
  auto presented = presentedViewController();
  if (!presented) return;
  ui::View& view = presentedControllerView();
  const ui::Point t = gesture.translation(&view);
  const ui::Point v = gesture.velocity(&view);
  const auto direction = dismissOnSwipeDirection;
  switch (gesture.state()) {
    case ui::GestureState::began: {
      // The start frame and centre anchor both the drag and the spring back.
      presentedViewFrame = view.frame();
      presentedViewCenter = view.center();
      // Every swipe start asks the delegate, whichever way it goes.
      latestShouldDismiss = true;
      if (auto* delegate = overturaDelegate())
        latestShouldDismiss = delegate->overturaShouldDismiss(keyboardIsShowing).value_or(true);
      break;
    }
    case ui::GestureState::changed: {
      // The view follows the finger along the direction, only the way it dismisses.
      if (direction == DismissSwipeDirection::default_) break;
      const SwipeAlong along = swipeAlong(direction, t, v, presentedViewFrame);
      ui::Point c = presentedViewCenter;
      // Dragging the wrong way puts the view back at its start centre instead of following the
      // finger.
      if (along.distance >= 0) c = {c.x + along.translation.x, c.y + along.translation.y};
      view.setCenter(c);
      break;
    }
    case ui::GestureState::ended:
    case ui::GestureState::cancelled: {
      if (presentedViewIsBeingDissmissed) return;
      const SwipeAlong along = swipeAlong(direction, t, v, presentedViewFrame);
      // A release on the wrong side returns here without animating, because the changed step
      // already restored the start centre.
      if (direction != DismissSwipeDirection::default_ && along.distance < 0) return;
      // For a view 600 high, a drag of 320 beats half the height (300) and dismisses. So does a
      // release at speed 1200 after any drag. With default_, a swipe never dismisses.
      const bool dismiss = direction != DismissSwipeDirection::default_ &&
                           (along.speed > kSwipeVelocity || along.distance > along.extent / 2);
      if (dismiss && latestShouldDismiss) {
        presentedViewIsBeingDissmissed = true;
        presented->dismiss(dismissAnimated);
        return;
      }
      const ui::Rect target = presentedViewFrame;
      // Otherwise the view returns to its recorded frame over 0.2 s.
      ui::View::animate(kSpringBackDuration, [&] { view.setFrame(target); });
      break;
    }
    default:
      break;
  }
}

void OverturaController::keyboardWasShown(const fd::Notification& notification) {
  auto end = keyboardEndFrame(notification);
  if (!end) return;
  ui::View* presented = presentedView();
  const ui::Rect current = frameOfPresentedViewInContainerView();
  // The shift starts from the layout frame, not the current one, so repeated shows do not stack.
  const ui::Rect target = translatedFrame(keyboardTranslationType, end->height(), current);
  if (presented && !(target == current))
    ui::View::animate(keyboardAnimationDuration(notification),
                      [&] { presented->setFrame(target); });
  // Set even when nothing moved, which pauses layout until the next hide.
  keyboardIsShowing = true;
}

void OverturaController::keyboardWillHide(const fd::Notification& notification) {
  // A hide without a handled show leaves the frame alone.
  if (!keyboardIsShowing) return;
  const ui::Rect target = frameOfPresentedViewInContainerView();
  ui::View* presented = presentedView();
  if (presented && !(presented->frame() == target))
    ui::View::animate(keyboardAnimationDuration(notification),
                      [&] { presented->setFrame(target); });
  keyboardIsShowing = false;
}

void OverturaController::observeKeyboard() {
  auto& center = fd::NotificationCenter::defaultCenter();
  // keyboardWasShown is the handler for the will-show notification.
  keyboardShow_ =
      center.addObserver(ui::KeyboardNotification::willShow,
                         weakly(*this, [](OverturaController& self, const fd::Notification& n) {
                           self.keyboardWasShown(n);
                         }));
  keyboardHide_ =
      center.addObserver(ui::KeyboardNotification::willHide,
                         weakly(*this, [](OverturaController& self, const fd::Notification& n) {
                           self.keyboardWillHide(n);
                         }));
}

void OverturaController::stopObservingKeyboard() {
  auto& center = fd::NotificationCenter::defaultCenter();
  // The tokens are cleared afterwards, so repeat calls from a tap, the dismissal and the
  // destructor do nothing.
  if (keyboardShow_) center.removeObserver(*keyboardShow_);
  if (keyboardHide_) center.removeObserver(*keyboardHide_);
  keyboardShow_.reset();
  keyboardHide_.reset();
}

}  // namespace sentrova
