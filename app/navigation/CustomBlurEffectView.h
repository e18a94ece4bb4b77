#pragma once
// A blur of the content behind the view with a settable radius (points) and an optional tint at
// a settable alpha. Changing the radius rebuilds the blur; changing the tint or its alpha only
// re-tints it.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/VisualEffectView.h"

namespace sentrova {

class CustomBlurEffectView : public platform::ui::View {
 public:
  static std::shared_ptr<CustomBlurEffectView> create(double radius,
                                                      std::optional<platform::ui::Color> color,
                                                      double colorAlpha);

  double blurRadius() const { return blurRadius_; }
  void setBlurRadius(double radius);
  const std::optional<platform::ui::Color>& colorTint() const { return colorTint_; }
  void setColorTint(std::optional<platform::ui::Color> color);
  double colorTintAlpha() const { return colorTintAlpha_; }
  void setColorTintAlpha(double alpha);

  // The platform effect view that shows the blur; made on first use, replaced when the radius
  // changes.
  platform::ui::VisualEffectView& visualEffectView();
  // The blur in use, made on first use from `blurRadius`.
  const platform::ui::BlurEffect& customBlurEffect_ios14();

  // Applies a change of "blurRadius", "colorTint" or "colorTintAlpha".
  void applyChange(std::string_view key);

 protected:
  CustomBlurEffectView() = default;

 private:
  void addEffectView();

  double blurRadius_ = 10;
  std::optional<platform::ui::Color> colorTint_;
  double colorTintAlpha_ = 0.8;
  std::shared_ptr<platform::ui::VisualEffectView> visualEffectView_;
  std::optional<platform::ui::BlurEffect> customBlurEffect_ios14_;
  // A second effect slot that nothing uses.
  std::optional<platform::ui::BlurEffect> customBlurEffect;
};

}  // namespace sentrova
