#pragma once
// Draws a layer tree with Cairo into an RGBA bitmap at a pixel scale. A frame is drawn only when
// something in the tree changed or an animation runs; otherwise `render` returns at once.
//
// Per layer, in order: shadow, background (rounded by the corner radius), gradient, content (the
// layer's drawInContext), sublayers (clipped to the rounded bounds when the layer masks to its
// bounds), border on top; the opacity applies to the whole group; hidden layers are skipped. The
// values drawn are the presentation values at the frame's time.

#include <cstdint>

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace platform::gfx {
class Context;
}

namespace platform::ui {

class Layer;

class Renderer {
 public:
  Renderer(Size points, double scale);
  ~Renderer();

  // Draws the tree into the bitmap when it needs redrawing (or `force`); returns whether it drew.
  // `time` is the monotonic time whose presentation values are drawn (default: the clock now).
  bool render(Layer& root, bool force = false);
  bool render(Layer& root, double time, bool force);

  const gfx::Bitmap& bitmap() const { return bitmap_; }
  Size points() const { return points_; }
  double scale() const { return scale_; }
  // A different size or scale: the next render draws everything.
  void resize(Size points, double scale);

  std::uint64_t framesDrawn() const { return frames_; }

  // Colour painted under everything (the window background).
  Color background = Color::white();

 private:
  Size points_;
  double scale_;
  gfx::Bitmap bitmap_;
  std::uint64_t frames_ = 0;
  bool needsFull_ = true;
};

// Draws one layer and its subtree at the presentation values of `time` into a context whose user
// space is the layer's superlayer space. Used by the renderer and by snapshots of single views.
void drawLayerTree(gfx::Context& context, Layer& layer, double time);

}  // namespace platform::ui
