#pragma once
// The base of every screen. `PresentableViewController` is the part that does not depend on the
// screen's model and router: the recorded presentation style, the keyboard tracker, and the
// view-did-load step that runs addObservers, setupAppearance, setupLayout and setupBindings in
// this order through the overridable slots, then hides the navigation bar. `BaseViewController`
// adds the view model and the router; screens are made with `makeScreen`, which builds the
// screen and then its router with the screen as the router's weak source.
//
//   auto screen = makeScreen<HistoryViewController>(std::make_shared<HistoryViewModel>());

#include <memory>
#include <utility>

#include "extensions/Lazy.h"
#include "navigation/BasePresentationStyle.h"
#include "navigation/BaseRouter.h"
#include "platform/ui/ViewController.h"
#include "views/KeyboardTracker.h"

namespace sentrova {

class PresentableViewController : public platform::ui::ViewController, public Presentable {
 public:
  BasePresentationStyle presentationStyle() const override { return presentationStyle_; }
  void setPresentationStyle(BasePresentationStyle style) override {
    presentationStyle_ = std::move(style);
  }
  Lazy<KeyboardTracker> keyboardTracker;

  virtual void setupAppearance() {}
  virtual void setupLayout() {}
  virtual void addObservers() {}
  virtual void setupBindings() {}

  // Screens that add to it run this first.
  void viewDidLoad() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::StatusBarStyle::darkContent;
  }

 private:
  BasePresentationStyle presentationStyle_ = BasePresentationStyle::none();
};

template <class ViewModel, class Router = BaseRouter>
class BaseViewController : public PresentableViewController {
 public:
  using ViewModelType = ViewModel;
  using RouterType = Router;

  explicit BaseViewController(std::shared_ptr<ViewModel> model) : viewModel(std::move(model)) {}

  std::shared_ptr<ViewModel> viewModel;
  std::shared_ptr<Router> router;

  // The second step of making a screen (makeScreen calls it).
  void makeRouter() { router = std::make_shared<Router>(weak_from_this()); }
};

// The two shared appearance steps: the screen's root view white, or clear.
inline void whiteAppearance(platform::ui::ViewController& screen) {
  screen.view().setBackgroundColor(platform::ui::Color::white());
}
inline void clearAppearance(platform::ui::ViewController& screen) {
  screen.view().setBackgroundColor(platform::ui::Color::clear());
}

template <class Screen, class... Args>
std::shared_ptr<Screen> makeScreen(Args&&... args) {
  auto screen = std::make_shared<Screen>(std::forward<Args>(args)...);
  screen->makeRouter();
  return screen;
}

}  // namespace sentrova
