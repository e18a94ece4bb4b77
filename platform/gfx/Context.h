#pragma once
// A drawing context: a Cairo context whose user space is interface points, plus the pixel scale
// of the surface under it. Views that draw themselves receive one in their draw call. It does not
// own the cairo_t.

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

typedef struct _cairo cairo_t;

namespace platform::gfx {

class Context {
 public:
  Context(cairo_t* cr, double scale) : cr_(cr), scale_(scale) {}

  cairo_t* cairo() const { return cr_; }
  double scale() const { return scale_; }  // pixels per point

  void save();
  void restore();
  void translate(double x, double y);
  void concat(const AffineTransform& t);

  void setColor(const Color& color);
  // A rectangle path whose `corners` are rounded (radius clamped to half the shorter side); the
  // other corners stay square.
  void addRoundedRect(const Rect& rect, double radius, CornerMask corners = CornerMask::all);
  void fillRect(const Rect& rect, const Color& color);
  void fillRoundedRect(const Rect& rect, double radius, const Color& color,
                       CornerMask corners = CornerMask::all);
  void strokeRoundedRect(const Rect& rect, double radius, double lineWidth, const Color& color,
                         CornerMask corners = CornerMask::all);
  void clipToRoundedRect(const Rect& rect, double radius, CornerMask corners = CornerMask::all);
  // Adds a path to the current one.
  void addPath(const Path& path);
  // Fills a path (non-zero winding).
  void fillPath(const Path& path, const Color& color);

  // Saves on construction, restores on destruction.
  class Saved {
   public:
    explicit Saved(Context& c) : c_(c) { c_.save(); }
    ~Saved() { c_.restore(); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

   private:
    Context& c_;
  };

 private:
  cairo_t* cr_;
  double scale_;
};

}  // namespace platform::gfx
