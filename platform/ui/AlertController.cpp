/*
 * Builds the alert's box of labels and buttons, and supplies its custom presentation: a
 * presentation controller that centres the box and fades a dim layer, and an animator that scales
 * and fades the box. preferredContentSize and loadView step through the same vertical layout, so
 * the frame the presentation controller picks fits the content. A button tap goes through
 * performAction, which dismisses the alert and then runs the handler.
 */
#include "platform/ui/AlertController.h"

#include <algorithm>

#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PresentationController.h"

namespace platform::ui {

namespace {

constexpr double kPadding = 16;
constexpr double kButtonHeight = 44;
const Color kTint = Color::rgba(0, 0.478, 1);
const Color kDestructive = Color::rgba(1, 0.23, 0.19);
const Color kLine = Color::rgba(0.24, 0.24, 0.26, 0.29);

// The dim layer behind the box, fading with the transition.
class AlertPresentationController : public PresentationController {
 public:
  using PresentationController::PresentationController;

  // Centres the preferred size in the container. With no container, or when the presented
  // controller is not an AlertController, the frame is empty.
  Rect frameOfPresentedViewInContainerView() const override {
    View* container = containerView();
    auto alert = std::dynamic_pointer_cast<AlertController>(presentedViewController());
    if (!container || !alert) return {};
    Size size = alert->preferredContentSize();
    Rect b = container->bounds();
    return {b.midX() - size.width / 2, b.midY() - size.height / 2, size.width, size.height};
  }
  void containerViewWillLayoutSubviews() override {
    if (View* presented = presentedView())
      presented->setFrame(frameOfPresentedViewInContainerView());
  }
  void presentationTransitionWillBegin() override {
    View* container = containerView();
    if (!container) return;
    // The dim view is inserted at index 0, behind every other subview of the container. Its
    // resizing mask keeps it covering the container when the container changes size.
    dim_ = std::make_shared<View>(container->bounds());
    dim_->name = "dimming";
    dim_->setAutoresizingMask(AutoresizingMask::flexibleWidth | AutoresizingMask::flexibleHeight);
    dim_->setBackgroundColor(Color::black().withAlpha(0.4));
    // It starts transparent, and alongside(1) fades it in with the transition.
    dim_->setAlpha(0);
    container->insertSubview(dim_, 0);
    alongside(1);
  }
  void dismissalTransitionWillBegin() override { alongside(0); }

 private:
  // The alpha change runs with the transition when a coordinator accepts the block. With no
  // coordinator, or when animateAlongsideTransition returns false, the alpha is set at once.
  void alongside(double alpha) {
    auto dim = dim_;
    if (!dim) return;
    auto presented = presentedViewController();
    auto* coordinator = presented ? presented->transitionCoordinator() : nullptr;
    if (!coordinator || !coordinator->animateAlongsideTransition(
                            [dim, alpha](TransitionContext&) { dim->setAlpha(alpha); }))
      dim->setAlpha(alpha);
  }
  std::shared_ptr<View> dim_;
};

// The box fades in from a little larger than its size, and fades out.
class AlertAnimator : public ViewControllerAnimatedTransitioning {
 public:
  explicit AlertAnimator(bool presenting) : presenting_(presenting) {}
  double transitionDuration(const TransitionContext*) const override {
    return presenting_ ? AlertController::kPresentDuration : AlertController::kDismissDuration;
  }
  void animateTransition(TransitionContext& context) override {
    auto view = context.view(presenting_ ? TransitionKey::to : TransitionKey::from);
    auto* ctx = &context;
    if (presenting_) {
      view->setAlpha(0);
      // Presenting starts at 120% scale and zero alpha, and animates to identity and full alpha.
      // Dismissing only fades the box out.
      view->setTransform(AffineTransform::scale(1.2, 1.2));
    }
    View::animate(
        transitionDuration(&context),
        [&] {
          view->setAlpha(presenting_ ? 1 : 0);
          if (presenting_) view->setTransform(AffineTransform::identity());
        },
        [ctx](bool) { ctx->completeTransition(!ctx->transitionWasCancelled()); });
  }

 private:
  bool presenting_;
};

}  // namespace

class AlertController::Transitioning : public ViewControllerTransitioningDelegate {
 public:
  std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresented(
      ViewController&, ViewController&, ViewController&) override {
    return std::make_shared<AlertAnimator>(true);
  }
  std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissed(
      ViewController&) override {
    return std::make_shared<AlertAnimator>(false);
  }
  std::shared_ptr<PresentationController> presentationController(ViewController& presented,
                                                                 ViewController* presenting,
                                                                 ViewController&) override {
    return std::make_shared<AlertPresentationController>(presented, presenting);
  }
};

AlertController::AlertController(std::string title, std::string message)
    : title_(std::move(title)), message_(std::move(message)) {
  transitioning_ = std::make_shared<Transitioning>();
  transitioningDelegate = transitioning_;
  modalPresentationStyle = ModalPresentationStyle::custom;
}

std::shared_ptr<AlertController> AlertController::make(std::string title, std::string message) {
  return std::make_shared<AlertController>(std::move(title), std::move(message));
}

void AlertController::addAction(AlertAction action) { actions_.push_back(std::move(action)); }

Size AlertController::preferredContentSize() const {
  double textWidth = kWidth - 2 * kPadding;
  // Height is padding+4 at the top, then the title, 4 more when both texts show, the message,
  // padding+4 again, and then the button rows. loadView must step y the same way.
  double height = kPadding + 4;
  auto measure = [&](const std::string& text, double size) {
    // Empty text measures zero, so a missing title or message takes no space.
    if (text.empty()) return 0.0;
    auto label = std::make_shared<Label>();
    label->setFont(gfx::Font::system(size));
    label->setNumberOfLines(0);
    label->setText(text);
    return label->intrinsicContentSize(textWidth).height;
  };
  double title = measure(title_, 17);
  double message = measure(message_, 13);
  height += title;
  if (title > 0 && message > 0) height += 4;
  height += message + kPadding + 4;
  // Exactly two actions share one row. Any other count stacks one action per row, so three actions
  // add 132 points and none add nothing.
  std::size_t rows = actions_.size() == 2 ? 1 : actions_.size();
  height += static_cast<double>(rows) * kButtonHeight;
  return {kWidth, height};
}

void AlertController::loadView() {
  Size size = preferredContentSize();
  auto box = std::make_shared<View>(Rect{0, 0, size.width, size.height});
  box->name = "alert";
  box->setBackgroundColor(Color::white(0.97));
  box->layer().setCornerRadius(14);
  box->setClipsToBounds(true);
  double textWidth = kWidth - 2 * kPadding;
  double y = kPadding + 4;
  auto addLabel = [&](const std::string& text, double fontSize) {
    auto label = std::make_shared<Label>();
    label->setFont(gfx::Font::system(fontSize));
    label->setNumberOfLines(0);
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setText(text);
    // Empty text still gets a label, with zero height, so titleLabel_ and messageLabel_ are set
    // after every loadView.
    double h = text.empty() ? 0 : label->intrinsicContentSize(textWidth).height;
    label->setFrame({kPadding, y, textWidth, h});
    box->addSubview(label);
    y += h;
    return label;
  };
  titleLabel_ = addLabel(title_, 17);
  if (!title_.empty() && !message_.empty()) y += 4;
  messageLabel_ = addLabel(message_, 13);
  y += kPadding + 4;

  buttons_.clear();
  bool sideBySide = actions_.size() == 2;
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const auto& action = actions_[i];
    // Example with two actions: button 0 spans x 0–135 and button 1 spans x 135–270, both at the
    // same y.
    Rect frame = sideBySide
                     ? Rect{i * kWidth / 2, y, kWidth / 2, kButtonHeight}
                     : Rect{0, y + static_cast<double>(i) * kButtonHeight, kWidth, kButtonHeight};
    // Each button gets a hairline across its top. The second of two side-by-side buttons also gets
    // a vertical hairline on its left edge.
    auto line = std::make_shared<View>(Rect{frame.x(), frame.y(), frame.width(), 0.5});
    line->setBackgroundColor(kLine);
    box->addSubview(line);
    if (sideBySide && i == 1) {
      auto divider = std::make_shared<View>(Rect{frame.x(), frame.y(), 0.5, kButtonHeight});
      divider->setBackgroundColor(kLine);
      box->addSubview(divider);
    }
    auto button = std::make_shared<Button>();
    button->name = action.title;
    button->setFrame(frame);
    button->setTitle(action.title);
    button->setTitleColor(action.style == AlertAction::Style::destructive ? kDestructive : kTint);
    button->titleLabel().setFont(gfx::Font::system(17));
    // The target holds the controller weakly and by index. The button therefore does not keep the
    // alert alive, and a tap on a released alert does nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    button->addTarget(
        [weak, i](Control&) {
          if (auto self = std::static_pointer_cast<AlertController>(weak.lock()))
            self->performAction(i);
        },
        ControlEvent::touchUpInside);
    box->addSubview(button);
    buttons_.push_back(button);
  }
  setView(box);
}

void AlertController::performAction(std::size_t index) {
  // Out-of-range indices and every tap after the first are ignored. acting_ is never reset, so an
  // alert runs at most one handler.
  if (index >= actions_.size() || acting_) return;
  acting_ = true;
  // The handler is copied out before dismissing, so the completion does not reach back into
  // actions_. An empty handler is skipped.
  auto handler = actions_[index].handler;
  dismiss(true, [handler] {
    if (handler) handler();
  });
}

}  // namespace platform::ui
