/*
 * Turns a design-tool shadow (colour, opacity, offset, blur, spread) into layer shadow settings.
 */
#include "extensions/LayerExtensions.h"

#include "platform/ui/Path.h"

namespace sentrova {

namespace ui = platform::ui;

void applyShadow(ui::Layer& layer, const ui::Color& color, float alpha, double x, double y,
                 double blur, double spread) {
  layer.setMasksToBounds(false);
  layer.setShadowColor(color);
  layer.setShadowOpacity(alpha);
  layer.setShadowOffset({x, y});
  layer.setShadowRadius(blur / 2);
  if (spread == 0) {
    layer.setShadowPath(std::nullopt);
  } else {
    // Negative insets grow the rectangle: bounds 100×40 with spread 4 give a 108×48 path starting
    // 4 up and left.
    ui::Rect grown = layer.bounds().inset({-spread, -spread, -spread, -spread});
    layer.setShadowPath(ui::Path::rect(grown));
  }
}

}  // namespace sentrova
