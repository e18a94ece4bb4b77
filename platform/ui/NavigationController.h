#pragma once
// A stack of screens: the top one is shown; push slides a new one in from the right, pop slides
// the top one out to the right, revealing the one below. The covered and the revealed screens
// get their appearance calls. A pop can also be driven by a finger from the left edge (the
// interactive pop); it never begins with one screen on the stack.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class GestureRecognizer;

class NavigationController : public ViewController {
 public:
  static constexpr double kTransitionDuration = 0.35;
  // How far the covered screen moves left, as a share of the width.
  static constexpr double kParallax = 0.3;

  NavigationController();
  explicit NavigationController(std::shared_ptr<ViewController> root);
  ~NavigationController() override;

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return children(); }
  ViewController* topViewController() const;
  // The top screen, or what it presents.
  ViewController* visibleViewController() const;

  void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  std::shared_ptr<ViewController> popViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
  std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* target,
                                                                   bool animated);
  // While a push or pop runs, the children's transitionCoordinator() is the move's.
  bool isTransitioning() const { return transitioning_; }

  // The bar along the top (44 points below the safe area); the application keeps it hidden.
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);
  View& navigationBar();

  // The pop by a finger from the left edge. The recogniser, once attached, calls these; tests
  // may call them directly. `begin` answers whether a pop started.
  std::shared_ptr<GestureRecognizer> interactivePopGestureRecognizer() const { return popGesture_; }
  bool beginInteractivePop();
  void updateInteractivePop(double translationX);
  void endInteractivePop(double translationX, double velocityX);

  ViewController* childForStatusBarStyle() const override { return topViewController(); }
  std::vector<ViewController*> childrenForAppearance() const override;
  void loadView() override;
  void viewDidLoad() override;

 private:
  struct Move;
  void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                  bool push, bool animated, std::vector<std::shared_ptr<ViewController>> dropped);
  void finishMove(std::shared_ptr<Move> move, bool completed);
  void installTop();
  void offerCoordinator(Move& move, double duration);

  bool transitioning_ = false;
  bool barHidden_ = false;
  std::shared_ptr<View> bar_;
  std::shared_ptr<Move> interactive_;
  std::shared_ptr<Move> running_;
  std::shared_ptr<GestureRecognizer> popGesture_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform::ui
