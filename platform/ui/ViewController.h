#pragma once
// A view controller: owns one view (made on first use), children (containment), and what it
// presents modally. Controllers live in std::shared_ptr; a parent owns its children, a presenter
// owns what it presents, a window owns its root.
//
// Appearance calls (will/did appear and disappear) follow these rules:
//   - a window's root gets them when it is installed in (or removed from) a visible window;
//   - a child gets them with its parent, while its view is inside the parent's view;
//   - a child whose view is put into a window-attached parent that has appeared gets will and
//     did appear at once; taken out again, will and did disappear; moving a view that is already
//     in the window (to the front, say) sends nothing;
//   - navigation pushes and pops send them to the covered and the revealed screen;
//   - a full-screen presentation sends them to the presenter as well as the presented screen;
//     other presentations (over the context, sheets, custom ones) only to the presented screen.
//
// Presenting from a child is carried out by its root ancestor. A controller presents one screen
// at a time: a second present is refused with a log line. Touches are ignored while a
// presentation or dismissal runs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/WeakRef.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace platform::ui {

class NavigationController;
class PresentationController;
class Window;
struct ModalTransition;

enum class StatusBarStyle { defaultStyle, lightContent, darkContent };
enum class AppearanceState { disappeared, appearing, appeared, disappearing };

class ViewController : public std::enable_shared_from_this<ViewController> {
 public:
  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The class name for logs (the dynamic type, without namespaces).
  virtual std::string className() const;

  // --- View ---
  // Loads the view on first use: loadView, then viewDidLoad (once).
  View& view();
  std::shared_ptr<View> viewPtr();
  bool isViewLoaded() const { return view_ != nullptr; }
  View* viewIfLoaded() const { return view_.get(); }
  // Replaces the view (normally from loadView).
  void setView(std::shared_ptr<View> view);
  // Default: a plain view with the screen's bounds that follows its superview's size.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}

  AppearanceState appearanceState() const { return appearance_; }
  // For containers that move views themselves: brackets one appearance change. The calls are
  // forwarded to the children whose views are inside this controller's view.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();

  // --- Containment ---
  ViewController* parent() const { return parent_; }
  const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
  // Calls willMove(this) on the child; the caller shows the view and then calls didMove(this).
  void addChild(std::shared_ptr<ViewController> child);
  // Calls didMove(nullptr); the caller calls willMove(nullptr) and removes the view first.
  void removeFromParent();
  virtual void willMove(ViewController* /*parent*/) {}
  virtual void didMove(ViewController* /*parent*/) {}
  // The nearest navigation controller among this controller and its ancestors' parents.
  NavigationController* navigationController() const;
  // The window the view is in, or null.
  Window* window() const;

  // --- Presentation ---
  ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::fullScreen;
  // Held weakly: a delegate that nobody else keeps is gone by the time of the dismissal.
  foundation::WeakRef<ViewControllerTransitioningDelegate> transitioningDelegate;

  void present(std::shared_ptr<ViewController> controller, bool animated,
               std::function<void()> completion = {});
  // Dismisses what this controller presents or, with nothing presented, this controller (or its
  // presented ancestor) from its presenter.
  void dismiss(bool animated, std::function<void()> completion = {});
  ViewController* presentedViewController() const { return presented_.get(); }
  std::shared_ptr<ViewController> presentedViewControllerPtr() const { return presented_; }
  ViewController* presentingViewController() const;
  PresentationController* presentationController() const { return presentationController_.get(); }
  bool isBeingPresented() const;
  bool isBeingDismissed() const;
  // The coordinator of the transition this controller (or its parent) is in, or null.
  TransitionCoordinator* transitionCoordinator() const;

  // --- Status bar ---
  virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::defaultStyle; }
  // A child whose style applies instead of this controller's (default: none).
  virtual ViewController* childForStatusBarStyle() const { return nullptr; }

  // Which children get this controller's appearance calls (default: the children whose views are
  // inside this controller's view).
  virtual std::vector<ViewController*> childrenForAppearance() const;

 protected:
  // Containers that run their own transitions offer a coordinator to their children meanwhile.
  void setTransitionCoordinator(std::shared_ptr<TransitionCoordinator> coordinator) {
    coordinator_ = std::move(coordinator);
  }

 private:
  friend struct ModalTransition;
  friend class Window;
  void viewMoved(const View* oldRoot);
  void sendAppearance(bool appearing, bool animated);
  ViewController* rootAncestor();
  const ViewController* rootAncestor() const;

  std::shared_ptr<View> view_;
  bool loading_ = false;
  AppearanceState appearance_ = AppearanceState::disappeared;
  bool appearanceAnimated_ = false;
  std::vector<std::weak_ptr<ViewController>> forwarded_;
  ViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<ViewController>> children_;

  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::shared_ptr<PresentationController> presentationController_;
  std::shared_ptr<ModalTransition> transition_;  // the running one, on both ends
  std::shared_ptr<TransitionCoordinator> coordinator_;
  std::vector<std::function<void()>> afterTransition_;
  // Where the presenter's view was before a full-screen presentation took it off the window.
  std::weak_ptr<View> coveredSuperview_;
  std::size_t coveredIndex_ = 0;
};

}  // namespace platform::ui
