#pragma once
// A view that shows what lies beneath it blurred, with an optional tint above the blur. The blur
// reads what is already painted under the view in the frame being drawn, so a view that fades
// in still blurs what it covers. Without an effect (or with a radius of 0 or less) only the
// tint shows.

#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A blur of the content behind a view; the radius is the standard deviation in points, as for
// shadows.
struct BlurEffect {
  double radius = 10;
  bool operator==(const BlurEffect&) const = default;
};

class VisualEffectView : public View {
 public:
  explicit VisualEffectView(std::optional<BlurEffect> effect);

  const std::optional<BlurEffect>& effect() const { return effect_; }
  // The colour layer drawn above the blur: `color` (none: no tint) at `alpha` times its own.
  void setTint(std::optional<Color> color, double alpha);
  View& tintView() { return *tint_; }
  void layoutSubviews() override;

 private:
  std::optional<BlurEffect> effect_;
  std::shared_ptr<View> tint_;
};

}  // namespace platform::ui
