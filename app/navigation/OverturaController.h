#pragma once
// The presentation controller of one custom presentation: it places the presented view (size and
// position from the presentation type), lays a dimmed or blurred background behind it, rounds
// its corners and gives it a shadow, dismisses it on a background tap or a swipe when so
// configured, and moves it out of the keyboard's way. It lives from the start of one
// presentation to the end of its dismissal. Its recognisers (target-action) and its keyboard
// observers hold it weakly.

#include <memory>
#include <optional>

#include "extensions/Lazy.h"
#include "navigation/BackgroundTapAction.h"
#include "navigation/KeyboardTranslationType.h"
#include "navigation/OverturaBlur.h"
#include "navigation/OverturaDelegate.h"
#include "navigation/OverturaShadow.h"
#include "navigation/PassthroughView.h"
#include "navigation/PresentationType.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PresentationController.h"

namespace platform::ui {
class GestureRecognizer;
class PanGestureRecognizer;
}  // namespace platform::ui

namespace sentrova {

class Overtura;

class OverturaController : public platform::ui::PresentationController {
 public:
  // Made by the presenter, from its settings, for one presentation.
  static std::shared_ptr<OverturaController> create(const Overtura& presenter,
                                                    platform::ui::ViewController& presented,
                                                    platform::ui::ViewController* presenting);
  ~OverturaController() override;

  // Copied from the presenter.
  PresentationType presentationType;
  BackgroundTapAction backgroundTap = BackgroundTapAction::dismiss;
  BackgroundTapAction outsideContextTap = BackgroundTapAction::passthrough;
  bool dismissOnSwipe = false;
  DismissSwipeDirection dismissOnSwipeDirection = DismissSwipeDirection::default_;
  bool dismissAnimated = true;
  KeyboardTranslationType keyboardTranslationType = KeyboardTranslationType::none;
  std::optional<platform::ui::Rect> contextFrameForPresentation;
  std::shared_ptr<platform::ui::View> customBackgroundView;

  // True between a handled keyboard-will-show and the next keyboard-will-hide.
  bool keyboardIsShowing = false;
  std::optional<OverturaBlur> blur;
  // Set once a swipe has started the dismissal.
  bool presentedViewIsBeingDissmissed = false;
  // Recorded when a swipe begins.
  platform::ui::Rect presentedViewFrame;
  platform::ui::Point presentedViewCenter;
  // The delegate's answer when the last swipe began.
  bool latestShouldDismiss = true;

  // The visible screen of a presented navigation controller, or the presented screen, when it
  // implements the delegate; read afresh at each use.
  virtual OverturaDelegate* overturaDelegate() const;
  // The dimmed (or blurred) background over the container.
  Lazy<PassthroughView> chromeView{[](PassthroughView& view) { makeBackground(view, "chrome"); }};
  // The layer behind the chrome, over the whole container.
  Lazy<PassthroughView> backgroundView{
      [](PassthroughView& view) { makeBackground(view, "background"); }};
  virtual bool shouldSwipeBottom();
  virtual bool shouldSwipeTop();
  virtual void applyCornerRadius(std::optional<bool> roundCorners, double cornerRadius);
  virtual void applyDropShadow(const std::optional<OverturaShadow>& shadow);

  platform::ui::Rect frameOfPresentedViewInContainerView() const override;
  platform::ui::Size sizeForChildContentContainer(const platform::ui::ViewController& child,
                                                  platform::ui::Size parentSize) const override;
  void containerViewWillLayoutSubviews() override;
  void presentationTransitionWillBegin() override;
  void dismissalTransitionWillBegin() override;
  void dismissalTransitionDidEnd(bool completed) override;

  // The actions of the recognisers and observers.
  void chromeViewTapped(platform::ui::GestureRecognizer& gesture);
  void presentedViewSwipe(platform::ui::PanGestureRecognizer& gesture);
  void keyboardWasShown(const platform::foundation::Notification& notification);
  void keyboardWillHide(const platform::foundation::Notification& notification);

  // Where the presentation lives: the context frame, else the container's bounds, else zero.
  platform::ui::Rect containerFrame() const;

 protected:
  OverturaController(platform::ui::ViewController& presented,
                     platform::ui::ViewController* presenting);

 private:
  static void makeBackground(PassthroughView& view, const char* name);
  void setup(const Overtura& presenter);
  platform::ui::View& presentedControllerView() const;
  void observeKeyboard();
  void stopObservingKeyboard();
  void dismissPresented(bool byPresenter);

  std::shared_ptr<platform::ui::View> blurView_;
  std::optional<bool> shouldSwipeBottom_;
  std::optional<bool> shouldSwipeTop_;
  std::optional<platform::foundation::ObserverToken> keyboardShow_;
  std::optional<platform::foundation::ObserverToken> keyboardHide_;
};

}  // namespace sentrova
