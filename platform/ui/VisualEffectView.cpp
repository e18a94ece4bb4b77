/*
 * Sets the layer's backdrop blur to the effect's radius (0 when there is no effect) and keeps a
 * tint subview that ignores touches stretched over the bounds; setTint colours it at the colour's
 * own alpha times the given one.
 */
#include "platform/ui/VisualEffectView.h"

namespace platform::ui {

VisualEffectView::VisualEffectView(std::optional<BlurEffect> effect) : effect_(effect) {
  layer().setBackdropBlurRadius(effect_ ? effect_->radius : 0);
  tint_ = std::make_shared<View>();
  tint_->name = "tint";
  tint_->setUserInteractionEnabled(false);
  addSubview(tint_);
}

void VisualEffectView::layoutSubviews() {
  View::layoutSubviews();
  tint_->setFrame(bounds());
}

void VisualEffectView::setTint(std::optional<Color> color, double alpha) {
  tint_->setBackgroundColor(color ? std::optional(color->withAlpha(color->alpha * alpha))
                                  : std::nullopt);
}

}  // namespace platform::ui
