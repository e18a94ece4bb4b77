#pragma once
// The router every screen owns, made by the screen with itself as the weakly held source. This
// part holds the source and the root switch; the routes between screens build on it.

#include <memory>

#include "platform/ui/ViewController.h"

namespace sentrova {

class BaseRouter : public std::enable_shared_from_this<BaseRouter> {
 public:
  explicit BaseRouter(std::weak_ptr<platform::ui::ViewController> source)
      : sourceViewController(std::move(source)) {}
  virtual ~BaseRouter() = default;
  BaseRouter(const BaseRouter&) = delete;
  BaseRouter& operator=(const BaseRouter&) = delete;

  // The screen that owns the router; every route starts from it.
  std::weak_ptr<platform::ui::ViewController> sourceViewController;

  // Replaces the window's root with `screen` wrapped in a fresh container holding a fresh
  // navigation controller; animated, the window cross-dissolves in 0.2 s (the new root is in
  // place at once, only the picture fades). Without a connected window scene whose delegate is
  // the application's scene delegate with a window, nothing changes.
  static void setRoot(std::shared_ptr<platform::ui::ViewController> screen, bool animated);
  static constexpr double kRootDissolveDuration = 0.2;
};

}  // namespace sentrova
