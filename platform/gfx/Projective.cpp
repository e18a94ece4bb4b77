/*
 * Paints an image through a homography by letting pixman resample it into an offscreen ARGB32
 * surface. That surface covers only the part of the projected image inside the clip and target,
 * and is then painted at its device offset with the given alpha. The forward matrix is inverted,
 * shifted by the box origin and rescaled so that pixman's fixed-point stepping keeps its
 * precision.
 */
#include "platform/gfx/Projective.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/Bitmap.h"

namespace platform::gfx {

// Row-major product a·b; applied to a column point, b acts first and then a.
Homography multiply(const Homography& a, const Homography& b) {
  Homography r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
  return r;
}

void paintProjected(cairo_t* cr, cairo_surface_t* source, const Homography& h, double alpha) {
  // Flushes pending drawing so the raw pixel data read below is current.
  cairo_surface_flush(source);
  const int sw = cairo_image_surface_get_width(source);
  const int sh = cairo_image_surface_get_height(source);
  if (sw <= 0 || sh <= 0) return;
  // The device box the image covers.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  // Projects the four image corners; a w at or below 1e-9 puts a corner at or behind the viewer,
  // and the function returns.
  for (auto [u, v] : {std::pair{0, 0}, {sw, 0}, {0, sh}, {sw, sh}}) {
    const double w = h[6] * u + h[7] * v + h[8];
    if (w <= 1e-9) return;
    const double x = (h[0] * u + h[1] * v + h[2]) / w, y = (h[3] * u + h[4] * v + h[5]) / w;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  cairo_surface_t* target = cairo_get_target(cr);
  double clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
  cairo_clip_extents(cr, &clipX1, &clipY1, &clipX2, &clipY2);
  cairo_user_to_device(cr, &clipX1, &clipY1);
  cairo_user_to_device(cr, &clipX2, &clipY2);
  // The box is the projected extent intersected with the clip extents in device space, capped at
  // an image target's size; a negative origin is then raised to 0.
  const int bx = std::max(static_cast<int>(std::floor(minX)),
                          static_cast<int>(std::floor(std::min(clipX1, clipX2))));
  const int by = std::max(static_cast<int>(std::floor(minY)),
                          static_cast<int>(std::floor(std::min(clipY1, clipY2))));
  int ex = static_cast<int>(std::ceil(std::min(maxX, std::max(clipX1, clipX2))));
  int ey = static_cast<int>(std::ceil(std::min(maxY, std::max(clipY1, clipY2))));
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
    ex = std::min(ex, cairo_image_surface_get_width(target));
    ey = std::min(ey, cairo_image_surface_get_height(target));
  }
  const int bw = ex - std::max(bx, 0), bh = ey - std::max(by, 0);
  const int ox = std::max(bx, 0), oy = std::max(by, 0);
  if (bw <= 0 || bh <= 0) return;

  // pixman maps each destination pixel back into the image: the inverse, after the box offset.
  pixman_f_transform forward;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) forward.m[i][j] = h[i * 3 + j];
  pixman_f_transform inverse;
  // A singular homography has no inverse, so nothing is painted.
  if (!pixman_f_transform_invert(&inverse, &forward)) return;
  pixman_f_transform shift;
  pixman_f_transform_init_translate(&shift, ox, oy);
  pixman_f_transform back;
  // back first adds (ox, oy) to an output pixel, making it a device pixel, then the inverse maps
  // that into image coordinates.
  pixman_f_transform_multiply(&back, &inverse, &shift);
  // A homography is the same at any scale. pixman steps through the destination in 16.16 fixed
  // point, so every homogeneous coordinate it reaches (largest at the box's corners, since each is
  // affine in the pixel) must stay well inside +-32768; within that, as large as possible, so the
  // small perspective entries keep their precision.
  double largest = 0;
  for (double x : {0.5, bw - 0.5})
    for (double y : {0.5, bh - 0.5})
      for (const auto& row : back.m)
        largest = std::max(largest, std::fabs(row[0] * x + row[1] * y + row[2]));
  if (largest <= 0) return;
  // Example: if the largest coordinate is 2, every entry is multiplied by 4096; the common factor
  // cancels when pixman divides by w.
  for (auto& row : back.m)
    for (double& e : row) e *= 8192.0 / largest;
  pixman_transform fixed;
  if (!pixman_transform_from_pixman_f_transform(&fixed, &back)) return;

  pixman_image_t* src = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, sw, sh, reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source)),
      cairo_image_surface_get_stride(source));
  cairo_surface_t* out = createImageSurface(bw, bh);
  pixman_image_t* dst = pixman_image_create_bits(
      PIXMAN_a8r8g8b8, bw, bh, reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(out)),
      cairo_image_surface_get_stride(out));
  pixman_image_set_transform(src, &fixed);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  // SRC writes every output pixel, so the new surface needs no clearing.
  pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, bw, bh);
  pixman_image_unref(src);
  pixman_image_unref(dst);
  // Cairo must be told that pixman wrote the pixels directly.
  cairo_surface_mark_dirty(out);

  cairo_save(cr);
  // The identity matrix applies because ox and oy are device coordinates; restore brings back the
  // caller's matrix.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, out, ox, oy);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(out);
}

}  // namespace platform::gfx
