#pragma once
// The application's presentation component: the settings of one kind of custom presentation
// (size and position, the animations in and out, the dimmed or blurred background, what taps,
// swipes and the keyboard do). As the presented screen's transitioning delegate it builds an
// `OverturaController` for every presentation and picks the animators. The platform holds the
// delegate weakly: a presenter nobody keeps is gone by the dismissal, which then uses the
// platform's default animation.

#include <functional>
#include <memory>
#include <optional>

#include "navigation/BackgroundTapAction.h"
#include "navigation/KeyboardTranslationType.h"
#include "navigation/OverturaBlur.h"
#include "navigation/OverturaShadow.h"
#include "navigation/PresentationType.h"
#include "navigation/TransitionType.h"
#include "platform/ui/Color.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace sentrova {

class Overtura : public platform::ui::ViewControllerTransitioningDelegate,
                 public std::enable_shared_from_this<Overtura> {
 public:
  explicit Overtura(PresentationType presentationType)
      : presentationType(std::move(presentationType)) {}

  PresentationType presentationType;
  // Absent: the presentation type's default.
  std::optional<TransitionType> transitionType;
  // Absent: `transitionType`, else the presentation type's default.
  std::optional<TransitionType> dismissTransitionType;
  // Absent: round only `alert` and `popup`.
  std::optional<bool> roundCorners;
  double cornerRadius = 4;
  std::optional<OverturaShadow> dropShadow;
  BackgroundTapAction backgroundTap = BackgroundTapAction::dismiss;
  bool dismissOnSwipe = false;
  DismissSwipeDirection dismissOnSwipeDirection = DismissSwipeDirection::default_;
  // Whether dismissals by a background tap or a swipe are animated.
  bool dismissAnimated = true;
  platform::ui::Color backgroundColor = platform::ui::Color::black();
  float backgroundOpacity = 0.7f;
  // Blur the background instead of colouring it.
  bool blurBackground = false;
  std::optional<OverturaBlur> blurStyle;
  // Added on top of the dimmed background.
  std::shared_ptr<platform::ui::View> customBackgroundView;
  KeyboardTranslationType keyboardTranslationType = KeyboardTranslationType::none;
  // Taps outside the context frame.
  BackgroundTapAction outsideContextTap = BackgroundTapAction::passthrough;

  // When set, the presentation is confined to that controller's view; writing it recomputes the
  // context frame (the view's bounds in window coordinates; none when the controller or its view
  // is absent).
  std::shared_ptr<platform::ui::ViewController> viewControllerForContext() const {
    return viewControllerForContext_.lock();
  }
  void setViewControllerForContext(const std::shared_ptr<platform::ui::ViewController>& controller);
  std::optional<platform::ui::Rect> contextFrameForPresentation() const { return contextFrame_; }

  // The transition a presentation type animates with when none is set.
  static TransitionType defaultTransition(const PresentationType& type);

  std::shared_ptr<platform::ui::PresentationController> presentationController(
      platform::ui::ViewController& presented, platform::ui::ViewController* presenting,
      platform::ui::ViewController& source) override;
  std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
  animationControllerForPresented(platform::ui::ViewController& presented,
                                  platform::ui::ViewController& presenting,
                                  platform::ui::ViewController& source) override;
  std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
  animationControllerForDismissed(platform::ui::ViewController& dismissed) override;

  // Shows `presented` from `presenting` with this presenter.
  void present(platform::ui::ViewController& presenting,
               std::shared_ptr<platform::ui::ViewController> presented, bool animated,
               std::function<void()> completion = {});

 private:
  std::weak_ptr<platform::ui::ViewController> viewControllerForContext_;
  std::optional<platform::ui::Rect> contextFrame_;
};

// A screen that supplies its own presenter for the router's `overtura` style.
class Overturable {
 public:
  virtual ~Overturable() = default;
  virtual std::shared_ptr<Overtura> presenter() const = 0;
};

}  // namespace sentrova
