#pragma once
// Painting through a projective mapping (a 3 x 3 homography), for layers turned in 3-D.

#include <cairo.h>

#include <array>

namespace platform::gfx {

// Row-major 3 x 3: (x', y', w') = H (x, y, 1), the point shows at (x'/w', y'/w').
using Homography = std::array<double, 9>;

Homography multiply(const Homography& a, const Homography& b);

// Paints the ARGB32 image `source` onto the target of `cr` at `alpha`, pixel (u, v) of the image
// showing at device pixel H (u, v); within the current clip. Nothing is painted when a corner of
// the image falls behind the viewer.
void paintProjected(cairo_t* cr, cairo_surface_t* source, const Homography& h, double alpha);

}  // namespace platform::gfx
