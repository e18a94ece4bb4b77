#pragma once
// How a presented view gets out of the keyboard's way.

#include "platform/ui/Geometry.h"

namespace sentrova {

enum class KeyboardTranslationType { none, moveUp, compress, stickToTop };

// The presented view's frame while a keyboard `keyboardHeight` points high shows, on the main
// screen. A view that reaches the screen's bottom may touch the keyboard; others keep 20 points
// above it. x and width never change; a height squeezed below 0 counts as 0.
platform::ui::Rect translatedFrame(KeyboardTranslationType type, double keyboardHeight,
                                   platform::ui::Rect presentedFrame);

}  // namespace sentrova
