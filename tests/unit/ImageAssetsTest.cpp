/*
 * Renders every SVG in the source tree's image folder with librsvg onto a Cairo image surface and
 * measures what share of its pixels received any paint. The first test requires some visible paint
 * from each picture; the second requires full coverage from the listed edge-to-edge backgrounds
 * and full-page pictures.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kImages =
    std::filesystem::path(SENTROVA_SOURCE_DIR) / "resources/images";

std::vector<std::filesystem::path> imageFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kImages))
    if (entry.path().extension() == ".svg") files.push_back(entry.path());
  // Directory iteration order is unspecified; sorting keeps the order of the traced failures the
  // same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

struct Drawn {
  double width = 0, height = 0;
  double coverage = 0;  // share of pixels with any paint
};

// Loads the picture as the interface will, and draws it at its own size (at most 400 pixels).
::testing::AssertionResult draw(const std::filesystem::path& file, Drawn& out) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
  if (!handle) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    return ::testing::AssertionFailure() << "not loadable: " << message;
  }
  // Without a positive intrinsic size no raster size can be derived, so the picture fails here
  // before any surface is made.
  const bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle, &out.width, &out.height);
  if (!sized || out.width <= 0 || out.height <= 0) {
    g_object_unref(handle);
    return ::testing::AssertionFailure() << "no intrinsic size";
  }
  // The scale caps the longer side at 400 and never enlarges: a 1000 by 250 picture gets 0.4 and
  // draws at 400 by 100, while a 24 by 24 icon stays 24 by 24.
  const double scale = std::min(1.0, 400 / std::max(out.width, out.height));
  // Rounding up keeps a fractional size from losing its partial row or column, and the floor of 1
  // keeps the surface from being empty.
  const int w = std::max(1, static_cast<int>(std::ceil(out.width * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(out.height * scale)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  const bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &error);
  // Flushing makes Cairo finish its pending drawing so the raw bytes read next hold the result.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  long painted = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (data[y * stride + x * 4 + 3] > 0) ++painted;  // alpha byte (little-endian ARGB32)
  out.coverage = static_cast<double>(painted) / (w * h);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  // The surface, context and handle are released before the render result is checked, so a failed
  // render returns without holding any of them.
  if (!rendered) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    return ::testing::AssertionFailure() << "not drawable: " << message;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ImageAssets, EveryPictureLoadsAndDrawsSomethingVisible) {
  const auto files = imageFiles();
  ASSERT_FALSE(files.empty()) << kImages;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    Drawn drawn;
    ASSERT_TRUE(draw(file, drawn));
    // The thinnest pictures (an outlined check box, a small arrow) still paint a few per cent.
    EXPECT_GT(drawn.coverage, 0.02);
  }
}

TEST(ImageAssets, StretchedBackgroundsAndFullPagesAreOpaque) {
  // Pictures that fill their view edge to edge must leave nothing of what lies behind showing.
  for (const char* name : {"button.dark.gradiet.color", "find.button.gradient.image",
                           "2.back.image", "1.final.back.image", "2.final.back.image",
                           "dog.activated.full", "clap.type.activated.full"}) {
    SCOPED_TRACE(name);
    Drawn drawn;
    ASSERT_TRUE(draw(kImages / (std::string(name) + ".svg"), drawn));
    // Exact equality with 1.0 means every pixel, including the rounded-up last row and column,
    // must have nonzero alpha.
    EXPECT_DOUBLE_EQ(drawn.coverage, 1.0);
  }
}
