#pragma once
// The object that manages one modal presentation from its start to the end of its dismissal:
// where the presented view sits in the container, what lies behind it, and hooks at the begin
// and end of both transitions. Subclasses override what they need; the base places the presented
// view over the whole container. It is made from the controllers a transitioning delegate is
// handed, as they are, and holds them weakly; both must already live in a std::shared_ptr
// (checked).

#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace platform::ui {

class ViewController;

class PresentationController : public std::enable_shared_from_this<PresentationController> {
 public:
  PresentationController(ViewController& presented, ViewController* presenting);
  virtual ~PresentationController();
  PresentationController(const PresentationController&) = delete;
  PresentationController& operator=(const PresentationController&) = delete;

  std::shared_ptr<ViewController> presentedViewController() const { return presented_.lock(); }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
  // The view the presentation lives in (absent before the presentation starts).
  View* containerView() const { return container_.lock().get(); }
  // The presented controller's view.
  View* presentedView() const;

  virtual Rect frameOfPresentedViewInContainerView() const;
  virtual Size sizeForChildContentContainer(const ViewController& child, Size parentSize) const;
  // Layout passes of the container.
  virtual void containerViewWillLayoutSubviews() {}
  virtual void containerViewDidLayoutSubviews() {}
  virtual void presentationTransitionWillBegin() {}
  virtual void presentationTransitionDidEnd(bool /*completed*/) {}
  virtual void dismissalTransitionWillBegin() {}
  virtual void dismissalTransitionDidEnd(bool /*completed*/) {}

  // Used by the presentation machinery.
  void setContainerView(const std::shared_ptr<View>& container) { container_ = container; }

 private:
  std::weak_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::weak_ptr<View> container_;
};

}  // namespace platform::ui
