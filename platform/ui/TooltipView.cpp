/*
 * Draws and places a tooltip bubble. The constructor prepares a wrapping text layout and a tap
 * recogniser; show measures the bubble, picks a side, clamps its position and arrow into the
 * container, adds it and animates it in. The state runs ready, showing, shown, dismissing,
 * dismissed, and finishDismissal is the one place that removes the tip and tells the delegate it
 * was dismissed.
 */
#include "platform/ui/TooltipView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Path.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace platform::ui {

using ArrowPosition = TooltipPreferences::ArrowPosition;

TooltipView::TooltipView(std::string text, TooltipPreferences preferences,
                         foundation::WeakRef<TooltipViewDelegate> delegate)
    : View(Rect{}),
      text_(std::move(text)),
      preferences_(std::move(preferences)),
      delegate_(std::move(delegate)) {
  const auto& drawing = preferences_.drawing;
  // numberOfLines 0 lets the text wrap to as many lines as the measured width needs.
  layout_ = std::make_unique<gfx::TextLayout>(
      gfx::AttributedString(text_),
      gfx::TextDefaults{.font = drawing.font ? drawing.font : gfx::Font::system(14),
                        .color = drawing.foregroundColor,
                        .alignment = drawing.textAlignment},
      gfx::TextOptions{.numberOfLines = 0});
  name = "tooltip";
  // The recogniser reaches the tip through the view it is attached to (the tip owns it).
  addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer& recognizer) {
    // Only a completed tap counts; failed or cancelled ones are ignored.
    if (recognizer.state() != GestureState::ended) return;
    if (auto* view = dynamic_cast<TooltipView*>(recognizer.view())) view->tapped();
  }));
}

TooltipView::~TooltipView() = default;

bool TooltipView::show(View& target, View& container, bool animated) {
  foundation::assertMainThread();
  // A tip shows once: after a dismissal the state never returns to ready.
  if (state_ != State::ready) return false;
  if (target.rootView() != container.rootView()) {
    foundation::log("TooltipView: the target " + target.description() +
                    " is not in the window of " + container.description() + "; no tip");
    return false;
  }
  const auto& drawing = preferences_.drawing;
  const auto& positioning = preferences_.positioning;
  const EdgeInsets& insets = positioning.contentInsets;
  const Rect area = container.bounds();
  const double margin = positioning.containerMargin;
  // In a 320-point container with an 8-point margin the bubble may be min(240, 304) = 240 wide, so
  // the text is measured at 240 - 20 = 220.
  const double maxBubble = std::min(positioning.maxWidth, area.width() - 2 * margin);
  const Size textSize = layout_->measure(std::max(0.0, maxBubble - insets.left - insets.right));
  const Size bubble{textSize.width + insets.left + insets.right,
                    textSize.height + insets.top + insets.bottom};
  const double height = bubble.height + drawing.arrowSize.height;

  const Rect aim = target.convert(target.bounds(), &container);
  const bool fitsBelow = aim.maxY() + height <= area.maxY();
  const bool fitsAbove = aim.minY() - height >= area.minY();
  // The preferred side unless only the other one has room.
  const bool below = drawing.arrowPosition == ArrowPosition::bottom ? !fitsAbove && fitsBelow
                                                                    : fitsBelow || !fitsAbove;
  arrow_ = below ? ArrowPosition::top : ArrowPosition::bottom;

  const double lowest = area.minX() + margin;
  // When the bubble is wider than the room between the margins, highest equals lowest and the
  // bubble sits at the left margin.
  const double highest = std::max(lowest, area.maxX() - margin - bubble.width);
  // A target centred at x 300 with a 100-wide bubble in 320 points asks for x 250, clamped to 212.
  const double x = std::clamp(aim.midX() - bubble.width / 2, lowest, highest);
  const double y = below ? aim.maxY() : aim.minY() - height;
  const double edge = drawing.cornerRadius + drawing.arrowSize.width / 2;
  // Keeps the arrow clear of the rounded corners: with edge 15 the arrow asks for 300 - 212 = 88
  // and is clamped to 85; a bubble under 30 wide gets the arrow at its centre.
  arrowX_ = std::clamp(aim.midX() - x, std::min(edge, bubble.width / 2),
                       std::max(bubble.width - edge, bubble.width / 2));

  setFrame({x, y, bubble.width, height});
  // Added last, so it sits above the container's other subviews; shared_from_this needs the tip to
  // live in a shared_ptr.
  container.addSubview(shared_from_this());
  setNeedsDisplay();
  state_ = State::showing;
  if (!animated) {
    state_ = State::shown;
    return true;
  }
  const auto& animating = preferences_.animating;
  performWithoutAnimation([&] {
    setAlpha(0);
    setTransform(AffineTransform::scale(animating.showInitialScale, animating.showInitialScale));
  });
  // The completion captures a weak pointer so a pending animation does not keep the tip alive.
  std::weak_ptr<View> weak = weak_from_this();
  animate(
      animating.showDuration, 0, AnimationOptions{.curve = AnimationOptions::Curve::easeOut},
      [&] {
        setAlpha(1);
        setTransform(AffineTransform::identity());
      },
      [weak](bool) {
        auto self = std::static_pointer_cast<TooltipView>(weak.lock());
        // A dismissal during the show animation has already moved the state on, so it is left
        // alone.
        if (self && self->state_ == State::showing) self->state_ = State::shown;
      });
  return true;
}

void TooltipView::dismiss(bool animated) {
  foundation::assertMainThread();
  switch (state_) {
    case State::ready:
    case State::dismissing:
    case State::dismissed:
      return;
    case State::showing:
      // The show animation is cut short: the tip leaves at once.
      layer().removeAllAnimations();
      finishDismissal();
      return;
    case State::shown:
      break;
  }
  if (!animated) {
    finishDismissal();
    return;
  }
  state_ = State::dismissing;
  std::weak_ptr<View> weak = weak_from_this();
  animate(
      preferences_.animating.dismissDuration, 0,
      AnimationOptions{.curve = AnimationOptions::Curve::easeIn}, [&] { setAlpha(0); },
      [weak](bool) {
        if (auto self = std::static_pointer_cast<TooltipView>(weak.lock())) self->finishDismissal();
      });
}

void TooltipView::finishDismissal() {
  // Guards against telling the delegate twice, as the completion may run after an immediate
  // dismissal.
  if (state_ == State::dismissed) return;
  state_ = State::dismissed;
  auto keep = shared_from_this();  // the superview may hold the last reference
  removeFromSuperview();
  if (auto delegate = delegate_.lock()) delegate->tooltipViewDidDismiss(*this);
}

void TooltipView::tapped() {
  if (state_ != State::showing && state_ != State::shown) return;
  // Keeps the tip alive while the delegate, which may drop its reference, is called.
  auto keep = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->tooltipViewDidTap(*this);
  dismiss();
}

Rect TooltipView::bubbleRect() const {
  const Rect b = bounds();
  const double arrow = preferences_.drawing.arrowSize.height;
  // The bubble is the bounds minus the arrow's strip, on the side where the arrow points.
  return arrow_ == ArrowPosition::top ? Rect{b.x(), b.y() + arrow, b.width(), b.height() - arrow}
                                      : Rect{b.x(), b.y(), b.width(), b.height() - arrow};
}

void TooltipView::draw(gfx::Context& context, Rect) {
  const auto& drawing = preferences_.drawing;
  const Rect bubble = bubbleRect();
  Path shape = Path::roundedRect(bubble, drawing.cornerRadius);
  const double half = drawing.arrowSize.width / 2;
  const double baseY = arrow_ == ArrowPosition::top ? bubble.minY() : bubble.maxY();
  const double tipY = arrow_ == ArrowPosition::top ? bounds().minY() : bounds().maxY();
  shape.moveTo({arrowX_ - half, baseY});
  shape.lineTo({arrowX_, tipY});
  shape.lineTo({arrowX_ + half, baseY});
  shape.close();
  // The rounded rectangle and arrow triangle form one path, filled in a single colour.
  context.fillPath(shape, drawing.backgroundColor);
  layout_->draw(context, bubble.inset(preferences_.positioning.contentInsets));
}

}  // namespace platform::ui
