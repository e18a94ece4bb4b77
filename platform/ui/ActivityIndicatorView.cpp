/*
 * Draws twelve spokes around the view's centre and moves the darkest spoke on a repeating timer,
 * twelve steps a second, so the wheel turns once a second. The timer exists only between
 * startAnimating and stopAnimating. It holds the view weakly, so once the view is destroyed the
 * timer invalidates itself.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/gfx/Context.h"

namespace platform::ui {

ActivityIndicatorView::ActivityIndicatorView(Style style) : style_(style) {
  double side = style == Style::large ? 37 : 20;
  setFrame({0, 0, side, side});
  // The view starts hidden because hidesWhenStopped is true at construction.
  setHidden(hidesWhenStopped);
}

ActivityIndicatorView::~ActivityIndicatorView() {
  if (timer_) timer_->invalidate();
}

Size ActivityIndicatorView::intrinsicContentSize(double) const {
  double side = style_ == Style::large ? 37 : 20;
  return {side, side};
}

void ActivityIndicatorView::startAnimating() {
  setHidden(false);
  // A second start while running only unhides; it never adds another timer.
  if (timer_) return;
  std::weak_ptr<View> weak = weak_from_this();
  timer_ = foundation::Timer::scheduled(kStepInterval, true, [weak](foundation::Timer& timer) {
    auto self = std::static_pointer_cast<ActivityIndicatorView>(weak.lock());
    if (!self) {
      timer.invalidate();
      return;
    }
    self->phase_ = (self->phase_ + 1) % 12;
    self->setNeedsDisplay();
  });
}

void ActivityIndicatorView::stopAnimating() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  if (hidesWhenStopped) setHidden(true);
}

void ActivityIndicatorView::draw(gfx::Context& context, Rect) {
  Rect b = bounds();
  double radius = std::min(b.width(), b.height()) / 2;
  double length = radius * 0.45, width = std::max(1.5, radius * 0.16);
  for (int i = 0; i < 12; ++i) {
    // The spoke at the phase is the darkest; the ones behind it fade.
    int age = (phase_ - i + 12) % 12;
    double alpha = color.alpha * (1 - age / 12.0 * 0.85);
    double angle = i * M_PI / 6;
    gfx::Context::Saved saved(context);
    context.translate(b.midX(), b.midY());
    context.concat(AffineTransform::rotation(angle));
    context.fillRoundedRect({-width / 2, -radius, width, length}, width / 2,
                            color.withAlpha(alpha));
  }
}

}  // namespace platform::ui
