/*
 * Implements lazy view loading, the bracketed appearance state machine and containment links of a
 * controller. `viewPtr` loads the view once, and `setView` hooks the view's `superviewChanged` so
 * that moves into or out of a window reach `viewMoved`, which turns them into paired appearance
 * calls. `beginAppearanceTransition` and `endAppearanceTransition` step `appearance_` through
 * appearing/appeared or disappearing/disappeared. They repeat the same calls on the children
 * recorded in `forwarded_` at the begin. The ancestor lookups walk raw `parent_` pointers upward.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <typeinfo>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TypeName.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace fd = platform::foundation;

namespace {
bool isWindow(const View* root) { return dynamic_cast<const Window*>(root) != nullptr; }
}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // The view may outlive this controller and its callback captures `this`, so it is cleared;
  // children may outlive it too, so their raw `parent_` is reset.
  if (view_) view_->superviewChanged = nullptr;
  for (auto& child : children_) child->parent_ = nullptr;
}

std::string ViewController::className() const { return fd::unqualifiedTypeName(typeid(*this)); }

// --- View ------------------------------------------------------------------------------------

View& ViewController::view() { return *viewPtr(); }

std::shared_ptr<View> ViewController::viewPtr() {
  foundation::assertMainThread();
  // `loading_` stops a call to `view()` made inside `loadView` from starting a second load; such a
  // call gets whatever `view_` holds at that moment.
  if (!view_ && !loading_) {
    loading_ = true;
    loadView();
    // An override of `loadView` that sets no view falls back to the default plain view before
    // `viewDidLoad` runs.
    if (!view_) ViewController::loadView();
    loading_ = false;
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  foundation::assertMainThread();
  if (view_) view_->superviewChanged = nullptr;
  view_ = std::move(view);
  // Only the current view reports its moves; the hook on the previous view was removed above.
  if (view_) view_->superviewChanged = [this](View&, const View* oldRoot) { viewMoved(oldRoot); };
}

void ViewController::loadView() {
  auto view = std::make_shared<View>(DeviceProfile::current().bounds());
  view->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
  setView(std::move(view));
}

// --- Appearance ------------------------------------------------------------------------------

std::vector<ViewController*> ViewController::childrenForAppearance() const {
  std::vector<ViewController*> result;
  for (const auto& child : children_)
    if (child->view_ && view_ && child->view_->isDescendantOf(view_.get()))
      result.push_back(child.get());
  return result;
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  if (isAppearing) {
    // A second begin in the same direction is ignored, so appearing twice sends one
    // `viewWillAppear`.
    if (appearance_ == AppearanceState::appearing || appearance_ == AppearanceState::appeared)
      return;
    appearance_ = AppearanceState::appearing;
    appearanceAnimated_ = animated;
    // Loads the view first so `viewWillAppear` overrides can use it.
    viewPtr();
    viewWillAppear(animated);
  } else {
    if (appearance_ == AppearanceState::disappearing || appearance_ == AppearanceState::disappeared)
      return;
    appearance_ = AppearanceState::disappearing;
    appearanceAnimated_ = animated;
    viewWillDisappear(animated);
  }
  // Only children found at the begin receive the matching end; a child added in between gets
  // neither call.
  forwarded_.clear();
  for (ViewController* child : childrenForAppearance()) {
    forwarded_.push_back(child->weak_from_this());
    child->beginAppearanceTransition(isAppearing, animated);
  }
}

void ViewController::endAppearanceTransition() {
  if (appearance_ == AppearanceState::appearing) {
    appearance_ = AppearanceState::appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == AppearanceState::disappearing) {
    appearance_ = AppearanceState::disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    // An end without a pending begin does nothing and forwards nothing.
    return;
  }
  // Taken out before the loop, so calls made by children cannot change the list being walked; weak
  // pointers skip children freed meanwhile.
  auto forwarded = std::move(forwarded_);
  forwarded_.clear();
  for (auto& weak : forwarded)
    if (auto child = weak.lock()) child->endAppearanceTransition();
}

void ViewController::sendAppearance(bool appearing, bool animated) {
  beginAppearanceTransition(appearing, animated);
  endAppearanceTransition();
}

// The view went into or out of a window by a plain view move (containers that run their own
// transitions set the state first, so this sees nothing to do).
void ViewController::viewMoved(const View* oldRoot) {
  bool was = isWindow(oldRoot);
  bool now = view_ && isWindow(view_->rootView());
  // Example: a view added into a window's tree has a non-window `oldRoot` and a window root now,
  // so `was` is false and `now` is true.
  if (was == now) return;
  auto keep = shared_from_this();
  if (now) {
    // Appears only when the parent has appeared; a controller without a parent gets nothing here.
    if (appearance_ == AppearanceState::disappeared && parent_ &&
        parent_->appearance_ == AppearanceState::appeared)
      sendAppearance(true, false);
  } else if (appearance_ == AppearanceState::appeared && !transition_) {
    sendAppearance(false, false);
  }
}

// --- Containment -----------------------------------------------------------------------------

void ViewController::addChild(std::shared_ptr<ViewController> child) {
  foundation::assertMainThread();
  // Null, self, or already a child of this controller: nothing happens, so `willMove` is not sent
  // twice.
  if (!child || child.get() == this || child->parent_ == this) return;
  if (child->parent_) child->removeFromParent();
  child->willMove(this);
  children_.push_back(child);
  child->parent_ = this;
}

void ViewController::removeFromParent() {
  foundation::assertMainThread();
  if (!parent_) return;
  // Erasing this from the parent's children may drop its last owner, so `keep` holds it alive
  // until `didMove` returns.
  auto keep = shared_from_this();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  parent_ = nullptr;
  didMove(nullptr);
}

NavigationController* ViewController::navigationController() const {
  // Starts at the parent, so a navigation controller finds an enclosing one, not itself.
  for (ViewController* p = parent_; p; p = p->parent_)
    if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
  return nullptr;
}

Window* ViewController::window() const {
  return view_ ? dynamic_cast<Window*>(view_->rootView()) : nullptr;
}

ViewController* ViewController::rootAncestor() {
  ViewController* vc = this;
  while (vc->parent_) vc = vc->parent_;
  return vc;
}

const ViewController* ViewController::rootAncestor() const {
  const ViewController* vc = this;
  while (vc->parent_) vc = vc->parent_;
  return vc;
}

ViewController* ViewController::presentingViewController() const {
  // Returns the presenter of the nearest controller up the parent chain that has a live one.
  for (const ViewController* vc = this; vc; vc = vc->parent_)
    if (auto presenting = vc->presenting_.lock()) return presenting.get();
  return nullptr;
}

TransitionCoordinator* ViewController::transitionCoordinator() const {
  for (const ViewController* vc = this; vc; vc = vc->parent_)
    if (vc->coordinator_) return vc->coordinator_.get();
  return nullptr;
}

}  // namespace platform::ui
