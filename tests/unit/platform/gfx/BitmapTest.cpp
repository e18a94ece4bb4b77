// Image surfaces of every size: transparent, of the asked size, drawable; those of 64 KB or more in
// huge pages (those up to 1 MB sharing them), given back when the surface goes and clear when
// taken again.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::uintptr_t address(cairo_surface_t* surface) {
  return reinterpret_cast<std::uintptr_t>(cairo_image_surface_get_data(surface));
}

bool allZero(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const auto bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                     cairo_image_surface_get_height(surface);
  return std::all_of(data, data + bytes, [](unsigned char b) { return b == 0; });
}

void paintWhite(cairo_surface_t* surface) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

TEST(ImageSurface, EverySizeIsTransparentDrawableAndLargeOnesLieInHugePages) {
  struct Case {
    int width, height;
    bool alphaOnly;
    std::uintptr_t alignment;  // of the pixels: a huge page of their own, a shared page's slot
  };
  for (const Case& c : {
           Case{1, 1, false, 0}, Case{0, -3, false, 0},  // taken as 1 x 1
           Case{127, 128, false, 0},                     // just under 64 KB
           Case{128, 128, false, 64 << 10},              // 64 KB
           Case{240, 520, false, 512 << 10},             // a picture at scale 2: 488 KB
           Case{512, 512, false, 1 << 20},               // 1 MB, the largest shared slot
           Case{390, 844, false, kHugePage},             // a screen at scale 1: 1.3 MB
           Case{780, 1688, false, kHugePage},            // at scale 2: 5.3 MB
           Case{781, 1689, false, kHugePage},            // a stride that is not a power of two
           Case{2000, 1100, true, kHugePage},            // alpha only, 2.2 MB
           Case{1000, 500, true, 512 << 10},             // alpha only, 500 KB
       }) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    cairo_surface_t* surface = platform::gfx::createImageSurface(c.width, c.height, c.alphaOnly);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    const int w = std::max(1, c.width), h = std::max(1, c.height);
    EXPECT_EQ(cairo_image_surface_get_width(surface), w);
    EXPECT_EQ(cairo_image_surface_get_height(surface), h);
    EXPECT_EQ(cairo_image_surface_get_format(surface),
              c.alphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32);
    if (c.alignment) {
      EXPECT_EQ(address(surface) % c.alignment, 0u);
    }
    EXPECT_TRUE(allZero(surface));
    // Drawn to its last byte.
    paintWhite(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char last =
        data[static_cast<std::size_t>(h - 1) * stride + (w - 1) * (c.alphaOnly ? 1 : 4)];
    EXPECT_EQ(last, 255);
    cairo_surface_destroy(surface);
  }
}

TEST(ImageSurface, MiddleSizedSurfacesShareHugePagesAndComeBackClear) {
  // Six of 300 x 400 pixels (469 KB, a 512 KB slot each, four to a huge page): some share a page,
  // none overlaps another, each keeps what it was drawn while the others are drawn.
  std::vector<cairo_surface_t*> surfaces;
  for (int i = 0; i < 6; ++i) surfaces.push_back(platform::gfx::createImageSurface(300, 400));
  std::set<std::uintptr_t> pages;
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    pages.insert(address(surfaces[i]) & ~(kHugePage - 1));
    cairo_t* cr = cairo_create(surfaces[i]);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.1 * static_cast<double>(i + 1));
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  EXPECT_LT(pages.size(), surfaces.size());
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    cairo_surface_flush(surfaces[i]);
    const auto* pixels =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surfaces[i]));
    const std::uint32_t first = pixels[0];
    EXPECT_NE(first, 0u) << "surface " << i;
    EXPECT_TRUE(
        std::all_of(pixels, pixels + 300 * 400, [&](std::uint32_t p) { return p == first; }))
        << "surface " << i;
    colours.insert(first);
  }
  EXPECT_EQ(colours.size(), surfaces.size());
  // Given back drawn, taken again clear; and a smaller surface where a larger one drew.
  for (cairo_surface_t* s : surfaces) cairo_surface_destroy(s);
  for (auto& s : surfaces) {
    s = platform::gfx::createImageSurface(300, 400);
    EXPECT_TRUE(allZero(s));
    paintWhite(s);
  }
  for (cairo_surface_t* s : surfaces) cairo_surface_destroy(s);
  cairo_surface_t* smaller = platform::gfx::createImageSurface(260, 400);
  EXPECT_TRUE(allZero(smaller));
  cairo_surface_destroy(smaller);
}

}  // namespace
