#pragma once
// A layer shadow described the way design tools describe it.

#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"

namespace sentrova {

// Stops masking to bounds; colour, opacity `alpha`, offset (x, y), radius blur / 2; spread 0
// leaves no shadow path, any other spread makes it the bounds grown by the spread on every side.
void applyShadow(platform::ui::Layer& layer, const platform::ui::Color& color, float alpha,
                 double x, double y, double blur, double spread);

}  // namespace sentrova
