#pragma once
// The router every screen owns, made by the screen with itself as the weakly held source. Every
// change of screen starts from the source, read from the weak field at the moment of use: when
// the source is gone, nothing happens and nothing is reported.

#include <memory>

#include "models/OnboardingType.h"
#include "navigation/BasePresentationStyle.h"
#include "navigation/Navigatable.h"
#include "navigation/Overtura.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace sentrova {

class BaseRouter : public std::enable_shared_from_this<BaseRouter>,
                   public Navigatable,
                   public platform::ui::GestureRecognizerDelegate {
 public:
  explicit BaseRouter(std::weak_ptr<platform::ui::ViewController> source);
  ~BaseRouter() override = default;
  BaseRouter(const BaseRouter&) = delete;
  BaseRouter& operator=(const BaseRouter&) = delete;

  // The screen that owns the router; every route starts from it.
  std::weak_ptr<platform::ui::ViewController> sourceViewController;
  // The presenter of `modalLikePush`: full screen, in from the right and out to the right in
  // 0.4 s. It lives with the router, so such a screen also leaves to the right.
  std::shared_ptr<Overtura> modalLikePushOvertura;
  static constexpr double kModalLikePushDuration = 0.4;

  // Writes `style` into the screen (when it records one; a navigation controller passes it to
  // its first screen), then shows the screen as the style says. Any controller can be shown:
  // a navigation controller, too. The presenters of pop-ups and sheets are made for the one
  // presentation and not kept, so those screens leave with the platform's default animation.
  void present(std::shared_ptr<platform::ui::ViewController> screen, BasePresentationStyle style);
  // Pushes onto the source's navigation stack, enables its back swipe and answers for it.
  void push(std::shared_ptr<platform::ui::ViewController> screen, bool animated);
  // A screen shown like a push (or by its own presenter) dismisses itself; otherwise the source's
  // navigation stack pops one screen (or all but the first); otherwise the source dismisses.
  virtual void close(bool animated, bool toRoot);

  // The title bars' back button: close, animated, one screen.
  void back() override { close(true, false); }

  // As the back swipe's delegate: the back swipe must fail before any other gesture may begin.
  bool shouldBeRequiredToFailBy(platform::ui::GestureRecognizer& recognizer,
                                platform::ui::GestureRecognizer& other) override;

  // Replaces the window's root with `screen` wrapped in a fresh container holding a fresh
  // navigation controller; animated, the window cross-dissolves in 0.2 s (the new root is in
  // place at once, only the picture fades). Without a connected window scene whose delegate is
  // the application's scene delegate with a window, nothing changes.
  static void setRoot(std::shared_ptr<platform::ui::ViewController> screen, bool animated);
  static constexpr double kRootDissolveDuration = 0.2;

  // The two routes of the whole application, each defined with the screen it opens. They use
  // nothing of the router they are called on; both write `root` (animated) into the new screen
  // and switch the window's root to it, animated.
  // The tab bar (screens/tabbar).
  static void openTabBar();
  // The onboarding flow the remote configuration names (screens/splash).
  static void openOnboarding();
  static void openOnboarding(OnboardingType type);
};

}  // namespace sentrova
