#pragma once
// Small view helpers: a horizontal shake (with an error haptic on phones), and fixed-size
// constraints.

#include "platform/ui/View.h"

namespace sentrova {

// A 0.6 s linear key-frame shake of the layer's horizontal translation under the key "shake"
// (a new one replaces one still running); with `haptic` on a phone, an error feedback.
void shake(platform::ui::View& view, bool haptic);
inline constexpr double kShakeDuration = 0.6;

// The action "tapGestureSelector": ends editing in the view (the keyboard goes away).
void tapGestureSelector(platform::ui::View& view);

// Each adds one constraint that fixes the view's width (height).
void setWidth(platform::ui::View& view, double value);
void setHeight(platform::ui::View& view, double value);
// The title of the tabs' title bars: its bottom 10 above the bar's bottom, 17 from its left.
void placeBarTitle(platform::ui::View& bar, platform::ui::View& title);

}  // namespace sentrova
