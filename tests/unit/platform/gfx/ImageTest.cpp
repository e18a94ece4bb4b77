/*
 * Tests images read from SVG and PNG files and drawn through a Context onto a Bitmap, the
 * contentRect placement behind each ContentMode, and Bitmap's PNG round trip and pixel comparison.
 * Each drawing test opens a cairo_t on the bitmap's surface, scales it to pixels, hands it to a
 * Context with the same factor, draws, and destroys the cairo_t before reading pixels. The
 * ImageTest fixture writes the files it reads into a per-process temporary directory that is
 * removed after each test. The raster test compares a cached Image against a second Image drawn
 * with drawing caches off, so both must render each size identically.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/DrawingCaches.h"
#include "platform/gfx/Image.h"

using platform::gfx::Bitmap;
using platform::gfx::Color;
using platform::gfx::ContentMode;
using platform::gfx::Context;
using platform::gfx::Image;
using platform::gfx::Rect;
using platform::gfx::Size;

namespace {

// Gives each test a fresh directory for the image files it writes, so no test reads another's
// leftovers.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running side by side from sharing or
    // deleting each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("sentrova-image-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path write(const std::string& name, const std::string& content) {
    auto path = dir_ / name;
    // The unnamed ofstream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path) << content;
    return path;
  }

  std::filesystem::path dir_;
};

// A 40 x 20 picture: left half red, right half transparent.
const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#ff0000"/></svg>)";

}  // namespace

TEST(ContentModeTest, PlacesTheImageInsideTheBounds) {
  struct Case {
    ContentMode mode;
    Size image;
    Rect expected;
  };
  Rect bounds{10, 10, 100, 50};
  // Bounds are 100 x 50 at (10, 10). Fit of 40 x 40 scales by min(2.5, 1.25) = 1.25 to 50 x 50,
  // centred at x = 10 + 25 = 35; fit of 200 x 50 scales by 0.5 to 100 x 25 at y = 22.5; fill of 40
  // x 40 scales by max = 2.5 to 100 x 100 at y = 10 - 25 = -15; centre puts 20 x 10 at (50, 30); a
  // zero-sized image gets the whole bounds.
  for (const auto& c : {
           Case{ContentMode::scaleToFill, {40, 20}, {10, 10, 100, 50}},
           Case{ContentMode::scaleAspectFit, {40, 40}, {35, 10, 50, 50}},
           Case{ContentMode::scaleAspectFit, {200, 50}, {10, 22.5, 100, 25}},
           Case{ContentMode::scaleAspectFill, {40, 40}, {10, -15, 100, 100}},
           Case{ContentMode::center, {20, 10}, {50, 30, 20, 10}},
           Case{ContentMode::scaleAspectFit, {0, 0}, {10, 10, 100, 50}},
       }) {
    EXPECT_EQ(platform::gfx::contentRect(c.image, bounds, c.mode), c.expected)
        << static_cast<int>(c.mode) << " " << c.image.width << "x" << c.image.height;
  }
}

TEST_F(ImageTest, SvgHasItsNaturalSizeAndDrawsSharpAtTheScale) {
  auto image = Image::fromFile(write("pic.svg", kSvg));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{40, 20}));

  // 40 x 20 points become 80 x 40 pixels; the red half covers pixels 0 to 39, so pixel 38 is red
  // and pixel 41, just past the edge, stays clear.
  Bitmap bitmap(80, 40);  // scale 2
  cairo_t* cr = cairo_create(bitmap.surface());
  cairo_scale(cr, 2, 2);
  Context context(cr, 2);
  image->draw(context, {0, 0, 40, 20});
  cairo_destroy(cr);
  EXPECT_EQ(bitmap.pixel(38, 20), (platform::gfx::Rgba{255, 0, 0, 255}));
  EXPECT_EQ(bitmap.pixel(41, 20).a, 0);
}

// The tint keeps the image's alpha and swaps its colour: the red half comes out opaque blue and
// the transparent half stays transparent.
TEST_F(ImageTest, TintPaintsTheImageShapeInTheTintColour) {
  auto image = Image::fromFile(write("pic.svg", kSvg));
  ASSERT_TRUE(image);
  Bitmap bitmap(40, 20);
  cairo_t* cr = cairo_create(bitmap.surface());
  Context context(cr, 1);
  platform::gfx::drawImage(context, *image, {0, 0, 40, 20}, ContentMode::scaleToFill,
                           Color::rgba(0, 0, 1));
  cairo_destroy(cr);
  EXPECT_EQ(bitmap.pixel(5, 10), (platform::gfx::Rgba{0, 0, 255, 255}));
  EXPECT_EQ(bitmap.pixel(30, 10).a, 0);
}

// An image shown at several sizes keeps a raster of each of the last few: whichever size comes
// next, new, kept or dropped, draws exactly what a raster freshly made at that size draws.
TEST_F(ImageTest, EverySizeDrawsAsARasterMadeAfreshAtThatSize) {
  const auto path =
      write("ring.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                        R"(<ellipse cx="20" cy="10" rx="17" ry="8" fill="none" stroke="#0a6" )"
                        R"(stroke-width="3"/></svg>)");
  // Two separate Images from one file, so the reference never draws from rasters the cached one
  // has kept.
  auto cached = Image::fromFile(path), fresh = Image::fromFile(path);
  ASSERT_TRUE(cached && fresh);
  // The bitmap is rounded up to whole pixels at scale 2: 25 x 12.5 points gives 50 x 25 pixels, 17
  // x 9 gives 34 x 18.
  auto draw = [](const Image& image, Size size) {
    Bitmap bitmap(static_cast<int>(std::ceil(size.width * 2)),
                  static_cast<int>(std::ceil(size.height * 2)));
    cairo_t* cr = cairo_create(bitmap.surface());
    cairo_scale(cr, 2, 2);
    Context context(cr, 2);
    image.draw(context, {0, 0, size.width, size.height});
    cairo_destroy(cr);
    return bitmap;
  };
  // Two sizes in turn (a picture in two places), then more sizes than are kept, then the first
  // ones again.
  const Size sizes[] = {{40, 20}, {30, 15}, {40, 20}, {30, 15}, {12, 6}, {25, 12.5},
                        {33, 16}, {17, 9},  {40, 20}, {30, 15}, {17, 9}, {12, 6}};
  for (const Size size : sizes) {
    const Bitmap shown = draw(*cached, size);
    // Caches are off only for the reference draw and back on before the next cached draw, so the
    // cached Image always draws with caching.
    platform::gfx::setDrawingCachesEnabled(false);
    const Bitmap reference = draw(*fresh, size);
    platform::gfx::setDrawingCachesEnabled(true);
    // A tolerance of 0 demands every pixel to match exactly.
    const auto difference = shown.compare(reference, 0);
    EXPECT_TRUE(difference.sameSize && difference.differingPixels == 0)
        << size.width << " x " << size.height << ": " << difference.differingPixels
        << " pixels differ";
  }
}

// An "@2x" file's pixels count as two per point, so 30 x 16 pixels read as 15 x 8; without the
// suffix pixels equal points.
TEST_F(ImageTest, PngSizeIsInPointsAndBadFilesAreRefused) {
  Bitmap pixels(30, 16);
  ASSERT_TRUE(pixels.writePng(dir_ / "icon@2x.png"));
  ASSERT_TRUE(pixels.writePng(dir_ / "plain.png"));
  EXPECT_EQ(Image::fromFile(dir_ / "icon@2x.png")->size(), (Size{15, 8}));
  EXPECT_EQ(Image::fromFile(dir_ / "plain.png")->size(), (Size{30, 16}));

  // Non-PNG bytes, a truncated SVG, an empty file and a missing file all yield nullptr rather than
  // an Image.
  EXPECT_EQ(Image::fromFile(write("broken.png", "not a png")), nullptr);
  EXPECT_EQ(Image::fromFile(write("broken.svg", "<svg")), nullptr);
  EXPECT_EQ(Image::fromFile(write("empty.svg", "")), nullptr);
  EXPECT_EQ(Image::fromFile(dir_ / "absent.svg"), nullptr);
  EXPECT_EQ(Image::find("../fonts/Onest-Black"), nullptr);  // names are not paths
}

// Unlike fromFile and find, named does not return nullptr: it ends the process with a message
// quoting the name.
TEST(ImageDeathTest, MissingImageStopsTheProgramNamingIt) {
  EXPECT_DEATH(Image::named("no.such.image"), "Image not found: \"no.such.image\"");
}

TEST(BitmapTest, PngRoundTripAndComparison) {
  Bitmap a(4, 4);
  cairo_t* cr = cairo_create(a.surface());
  cairo_set_source_rgba(cr, 0.5, 0.25, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto path = std::filesystem::temp_directory_path() /
              ("sentrova-bitmap-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(a.writePng(path));
  auto b = Bitmap::readPng(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(b);
  EXPECT_EQ(a.compare(*b, 0).differingPixels, 0);

  Bitmap c(4, 4);
  // a is opaque while the new bitmap c is compared as fully clear here, so all 16 pixels differ
  // and alpha alone differs by 255, beyond the tolerance of 2.
  auto diff = a.compare(c, 2);
  EXPECT_EQ(diff.differingPixels, 16);
  EXPECT_EQ(diff.largestChannelDifference, 255);
  EXPECT_FALSE(a.compare(Bitmap(4, 5), 2).sameSize);
  // Unreadable and unwritable paths give an empty optional and false rather than throwing.
  EXPECT_FALSE(Bitmap::readPng("/nonexistent/x.png").has_value());
  EXPECT_FALSE(a.writePng("/nonexistent/dir/x.png"));
}
