#pragma once
// What the onboarding screens share: the containers' vertical gradient, and the two questions
// their layout asks of the device.

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace sentrova {

// A gradient layer over the view's bounds as they are now (not resized later), beneath every
// subview: `first` along the bottom edge, `second` along the top.
void addGradientBackground(platform::ui::View& view, platform::ui::Color first,
                           platform::ui::Color second);

// Whether the first window's safe area starts more than 20 points down (a device with a notch);
// asked afresh each time. `who` names the caller when there is no window yet.
bool hasTallTop(const char* who);

// Whether the device is a tablet.
bool isPad();

}  // namespace sentrova
