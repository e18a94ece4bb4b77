#pragma once
// A window: the root of a view tree that a host shows, with a root view controller whose view
// fills it. Presentations live in containers above the root view. While a transition runs the
// window takes no touches.

#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class WindowScene;

enum class UserInterfaceStyle { unspecified, light, dark };

class Window : public View {
 public:
  // A window of the screen's size (the current device profile).
  Window();
  explicit Window(std::shared_ptr<WindowScene> scene);
  ~Window() override;

  // The window's scene (absent for a window made without one, or once the scene went).
  std::shared_ptr<WindowScene> windowScene() const { return scene_.lock(); }

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  // Installs the new root at once; the old one (and whatever it presents) goes. On a visible
  // window both get their appearance calls.
  void setRootViewController(std::shared_ptr<ViewController> controller);

  void makeKeyAndVisible();
  bool isKeyWindow() const;
  bool isVisible() const { return visible_; }

  UserInterfaceStyle overrideUserInterfaceStyle = UserInterfaceStyle::unspecified;

  // The style of the status bar: that of the full-screen screen on top, following the
  // controllers' choice of a child for it.
  StatusBarStyle statusBarStyle() const;

  // Safe-area insets of the screen the window is on.
  EdgeInsets safeAreaInsets() const;

  // Touches are ignored while any caller holds the window (transitions do).
  void beginIgnoringInteraction() { ++ignoring_; }
  void endIgnoringInteraction() {
    if (ignoring_ > 0) --ignoring_;
  }
  bool isIgnoringInteraction() const { return ignoring_ > 0; }
  View* hitTest(Point point, const Event* event) override;

  void layoutSubviews() override;

 private:
  std::weak_ptr<WindowScene> scene_;
  std::shared_ptr<ViewController> root_;
  bool visible_ = false;
  int ignoring_ = 0;
};

}  // namespace platform::ui
