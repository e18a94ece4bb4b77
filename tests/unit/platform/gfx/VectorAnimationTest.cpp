// The countdown's vector animation through rlottie: timing of a single play, and frames drawn
// aspect-fit at the pixel scale.

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/VectorAnimation.h"

namespace gfx = platform::gfx;

namespace {

const std::filesystem::path kTimer =
    std::filesystem::path(SENTROVA_SOURCE_DIR) / "resources" / "timer.json";

// Opaque pixels in a column of the bitmap.
int opaqueIn(const gfx::Bitmap& bitmap, int x) {
  int count = 0;
  for (int y = 0; y < bitmap.height(); ++y) count += bitmap.pixel(x, y).a > 128;
  return count;
}

}  // namespace

TEST(VectorAnimation, PlaysOnceAndHoldsItsLastFrame) {
  auto animation = gfx::VectorAnimation::fromFile(kTimer);
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->totalFrames(), 181u);
  EXPECT_DOUBLE_EQ(animation->frameRate(), 60);
  EXPECT_EQ(animation->size(), (platform::gfx::Size{120, 120}));
  struct Case {
    double seconds;
    std::size_t frame;
  };
  for (auto c : {Case{-1, 0}, Case{0, 0}, Case{0.5, 30}, Case{1.0 / 60 - 1e-9, 0}, Case{2.99, 179},
                 Case{3.0, 180}, Case{60, 180}}) {
    EXPECT_EQ(animation->frameAt(c.seconds), c.frame) << c.seconds;
  }
}

TEST(VectorAnimation, UnreadableDocumentsGiveNothing) {
  EXPECT_EQ(gfx::VectorAnimation::fromFile("/nonexistent/timer.json"), nullptr);
  EXPECT_EQ(gfx::VectorAnimation::fromData("{not json", "broken"), nullptr);
}

TEST(VectorAnimation, DrawsAspectFitAtThePixelScale) {
  auto animation = gfx::VectorAnimation::fromFile(kTimer);
  ASSERT_NE(animation, nullptr);
  // A 200 x 100 point box at scale 2: the square picture is 100 points (200 pixels) wide, centred.
  gfx::Bitmap bitmap(400, 200);
  cairo_t* cr = cairo_create(bitmap.surface());
  cairo_scale(cr, 2, 2);
  gfx::Context context(cr, 2);
  animation->draw(context, 180, {0, 0, 200, 100});
  cairo_destroy(cr);
  cairo_surface_flush(bitmap.surface());
  EXPECT_EQ(opaqueIn(bitmap, 50), 0) << "left of the picture";
  EXPECT_EQ(opaqueIn(bitmap, 350), 0) << "right of the picture";
  EXPECT_GT(opaqueIn(bitmap, 200), 0) << "the picture's middle";

  // The same frame rendered directly at the picture's pixel size looks the same.
  const gfx::Bitmap direct = animation->render(180, 200, 200);
  int differing = 0;
  for (int y = 0; y < 200; y += 4)
    for (int x = 0; x < 200; x += 4) differing += bitmap.pixel(100 + x, y) != direct.pixel(x, y);
  EXPECT_EQ(differing, 0);
}
