/*
 * Runs a window's root view controller and key status, and keeps each scene's list of windows.
 * setRootViewController and makeKeyAndVisible make the root's appearance calls only while the
 * window is visible, and both a root swap and the destructor call tearDownPresentations on the
 * outgoing root. Key status is a weak reference held by the scene, or for a window without a scene
 * a process-wide weak pointer. hitTest refuses touches while the ignore count is above zero, and
 * layout keeps the root view filling the window.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/MainThread.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/WindowScene.h"

namespace platform::ui {

void tearDownPresentations(ViewController& root);  // ModalTransition.cpp

namespace {
// The key window of windows made without a scene.
std::weak_ptr<Window>& standaloneKey() {
  // Allocated once and never deleted, so the weak pointer is still there for any window destroyed
  // late in shutdown.
  static auto* key = new std::weak_ptr<Window>();
  return *key;
}
}  // namespace

Window::Window() : View(DeviceProfile::current().bounds()) { setBackgroundColor(Color::black()); }

Window::Window(std::shared_ptr<WindowScene> scene) : Window() { scene_ = scene; }

Window::~Window() {
  if (root_) tearDownPresentations(*root_);
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  foundation::assertMainThread();
  // Setting the current root again does nothing, so no appearance calls are repeated.
  if (controller == root_) return;
  auto old = root_;
  // Read once so the begin and end calls below pair up against the visibility at the start.
  bool visible = visible_;
  if (old) {
    tearDownPresentations(*old);
    // The old root begins disappearing, without animation, before it leaves; its end call waits
    // until the views are swapped.
    if (visible) old->beginAppearanceTransition(false, false);
  }
  root_ = controller;
  // The window is one of its scene's windows before its root's view loads: screens that lay out
  // by the first window's safe area find it.
  if (auto scene = scene_.lock())
    scene->addWindow(std::static_pointer_cast<Window>(shared_from_this()));
  if (controller) {
    auto view = controller->viewPtr();
    // Sized to the window before it is inserted, so its first layout already sees the window's
    // bounds.
    view->setFrame(bounds());
    if (visible) controller->beginAppearanceTransition(true, false);
  }
  // Removed only if it was ever loaded, so swapping out a root whose view never loaded does not
  // load it.
  if (old && old->isViewLoaded()) old->view().removeFromSuperview();
  // Index 0 keeps the root view below any presentation containers already in the window.
  if (controller) insertSubview(controller->viewPtr(), 0);
  // The ends run after the swap, in the order of the begins: old disappearing, then new appearing.
  if (old && visible) old->endAppearanceTransition();
  if (controller && visible) controller->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  foundation::assertMainThread();
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  if (auto scene = scene_.lock()) {
    scene->addWindow(self);
    scene->makeKey(this);
  } else {
    standaloneKey() = self;
  }
  setHidden(false);
  // A later call still registers the window as key and unhides it, but the root gets its
  // appearance calls only the first time.
  if (visible_) return;
  visible_ = true;
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
}

bool Window::isKeyWindow() const {
  if (auto scene = scene_.lock()) return scene->keyWindow() == this;
  return standaloneKey().lock().get() == this;
}

StatusBarStyle Window::statusBarStyle() const {
  ViewController* vc = root_.get();
  if (!vc) return StatusBarStyle::defaultStyle;
  while (true) {
    // Climbs only through full-screen presentations: if root presents full-screen A, which
    // presents a form sheet B, the walk stops at A.
    while (ViewController* presented = vc->presentedViewController()) {
      if (presented->modalPresentationStyle != ModalPresentationStyle::fullScreen) break;
      vc = presented;
    }
    // Then follows the child a controller names for the style; the two steps repeat until neither
    // goes further.
    ViewController* child = vc->childForStatusBarStyle();
    if (!child) break;
    vc = child;
  }
  return vc->preferredStatusBarStyle();
}

EdgeInsets Window::safeAreaInsets() const { return DeviceProfile::current().safeAreaInsets; }

View* Window::hitTest(Point point, const Event* event) {
  // While any begin is still unmatched by an end, no view in the window receives a touch.
  if (ignoring_ > 0) return nullptr;
  return View::hitTest(point, event);
}

void Window::layoutSubviews() {
  View::layoutSubviews();
  // Only while the root view is still a direct subview; a root view that was moved elsewhere keeps
  // its frame.
  if (root_ && root_->isViewLoaded() && root_->view().superview() == this)
    root_->view().setFrame(bounds());
}

// --- WindowScene -------------------------------------------------------------------------------

std::vector<Window*> WindowScene::windows() const {
  // Windows already destroyed are skipped; the rest keep the order they were added in.
  std::vector<Window*> result;
  for (const auto& weak : windows_)
    if (auto window = weak.lock()) result.push_back(window.get());
  return result;
}

Window* WindowScene::keyWindow() const { return key_.lock().get(); }

void WindowScene::addWindow(const std::shared_ptr<Window>& window) {
  // An already listed window is not added again, so setRootViewController and makeKeyAndVisible
  // can both register the same window.
  for (const auto& weak : windows_)
    if (weak.lock() == window) return;
  windows_.push_back(window);
}

void WindowScene::makeKey(Window* window) {
  // Only a window the scene lists becomes key; a pointer it does not list leaves the key as it
  // was.
  for (const auto& weak : windows_)
    if (auto w = weak.lock(); w.get() == window) key_ = w;
}

}  // namespace platform::ui
