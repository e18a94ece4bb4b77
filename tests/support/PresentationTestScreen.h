#pragma once
// A root screen for scripted runs of the router: a column of buttons, each presenting a content
// screen through the screen's real router in one style, and a target button that counts taps
// (so a test sees a tap reach the screen below a presentation). The content screens carry
// buttons that push, go back, close and close to the root through their own routers.

#include <memory>
#include <string>
#include <vector>

#include "models/BaseViewModel.h"
#include "navigation/Overtura.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "views/BaseViewController.h"

namespace sentrova {

// A presented screen: coloured, with a title and a column of buttons of its own.
class TestContentScreen : public BaseViewController<BaseViewModel>, public Overturable {
 public:
  explicit TestContentScreen(std::string title, bool withTextField = false);
  std::string className() const override { return "TestContentScreen"; }
  void setupAppearance() override;
  void setupLayout() override;

  std::string title;
  bool withTextField;
  // For the `overtura` style.
  std::shared_ptr<Overtura> ownPresenter;
  std::shared_ptr<Overtura> presenter() const override { return ownPresenter; }
};

// A visible window whose root is a navigation controller holding `root`.
std::shared_ptr<platform::ui::Window> windowWithNavigation(
    std::shared_ptr<platform::ui::ViewController> root);

class PresentationTestScreen : public BaseViewController<BaseViewModel> {
 public:
  PresentationTestScreen();
  std::string className() const override { return "PresentationTestScreen"; }
  void setupAppearance() override;
  void setupLayout() override;

  // Taps on the target button at the bottom of the screen.
  int targetTaps = 0;
  // The buttons' titles, top to bottom; button i is centred at (195, 80 + 50 i + 20).
  static const std::vector<std::string>& buttonTitles();
  static platform::ui::Point buttonCenter(std::size_t index);

  // A window on the current device profile with this screen in a navigation controller at its
  // root.
  static std::shared_ptr<platform::ui::Window> makeWindow(
      std::shared_ptr<PresentationTestScreen>* screen = nullptr);

 private:
  void tapped(std::size_t index);
};

}  // namespace sentrova
