// Image surfaces of every size: transparent, of the asked size, drawable; those of half a megabyte
// or more on 2 MB boundaries of their own (huge pages), given back when the surface goes.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/gfx/Bitmap.h"

namespace {

TEST(ImageSurface, EverySizeIsTransparentDrawableAndLargeOnesLieOnHugePageBoundaries) {
  struct Case {
    int width, height;
    bool alphaOnly;
    bool hugePages;
  };
  for (const Case& c : {
           Case{1, 1, false, false}, Case{0, -3, false, false},  // taken as 1 x 1
           Case{390, 844, false, true},                          // a screen at scale 1: 1.3 MB
           Case{780, 1688, false, true},                         // at scale 2: 5.3 MB
           Case{781, 1689, false, true},  // a stride that is not a power of two
           Case{712, 712, false, true},   // a picture at scale 2, just under 2 MB
           Case{256, 512, false, true},   // 512 KB
           Case{255, 512, false, false},  // just under 512 KB
           Case{2000, 1100, true, true},  // alpha only, 2.2 MB
           Case{1024, 512, true, true},   // alpha only, 512 KB
           Case{1000, 500, true, false},  // alpha only, just under 512 KB
       }) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    cairo_surface_t* surface = platform::gfx::createImageSurface(c.width, c.height, c.alphaOnly);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    const int w = std::max(1, c.width), h = std::max(1, c.height);
    EXPECT_EQ(cairo_image_surface_get_width(surface), w);
    EXPECT_EQ(cairo_image_surface_get_height(surface), h);
    EXPECT_EQ(cairo_image_surface_get_format(surface),
              c.alphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (c.hugePages) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % (std::uintptr_t{2} << 20), 0u);
    }
    bool transparent = true;
    for (int y = 0; y < h && transparent; ++y)
      for (int x = 0; x < stride; ++x) transparent = transparent && data[y * stride + x] == 0;
    EXPECT_TRUE(transparent);
    // Drawn to its last byte.
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char last =
        data[static_cast<std::size_t>(h - 1) * stride + (w - 1) * (c.alphaOnly ? 1 : 4)];
    EXPECT_EQ(last, 255);
    cairo_surface_destroy(surface);
  }
}

}  // namespace
