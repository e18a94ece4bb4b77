/*
 * Checks how a camera frame size is chosen from the size ranges a device offers, and how packed
 * RGB rows are widened into RGBA. The table test runs every case through smallestFrameSizeAtLeast
 * against V4l2Camera::kMinimumFrameSize, so each expected size depends on that constant; the
 * picture test compares the output byte for byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/V4l2Camera.h"

using platform::media::FrameSize;
using platform::media::FrameSizeRange;
using platform::media::smallestFrameSizeAtLeast;
using platform::media::V4l2Camera;

namespace {

// A range whose least and greatest sizes are equal, so it offers a single fixed size with no step.
FrameSizeRange one(int width, int height) { return {{width, height}, {width, height}}; }

TEST(V4l2CameraFrameSize, PicksTheSmallestOfferedSizeAtOrAboveTheMinimum) {
  struct Case {
    std::string name;
    std::vector<FrameSizeRange> offered;
    std::optional<FrameSize> chosen;
  };
  // In the first stepped range, widths run 48, 64, … up to 160 (48 + 7·16) and heights 32, 40, …
  // up to 120 (32 + 11·8). In the second, widths go 100, 150, 200 and heights 100, 150. Equal
  // areas such as 240·160 = 192·200 = 38400 are settled in favour of the smaller width.
  const std::vector<Case> cases = {
      {"a typical webcam's list, largest first",
       {one(1280, 720), one(640, 480), one(352, 288), one(320, 240), one(176, 144), one(160, 120)},
       FrameSize{160, 120}},
      {"sizes below the minimum in either direction are passed over",
       {one(640, 480), one(160, 90), one(128, 120), one(176, 144)},
       FrameSize{176, 144}},
      {"nothing large enough", {one(128, 96), one(80, 60)}, std::nullopt},
      {"nothing offered", {}, std::nullopt},
      {"equal area: the narrower", {one(240, 160), one(192, 200)}, FrameSize{192, 200}},
      {"a stepped range is rounded up to its steps",
       {{{48, 32}, {1920, 1080}, {16, 8}}},
       FrameSize{160, 120}},
      {"a stepped range whose steps miss the minimum",
       {{{100, 100}, {1000, 1000}, {50, 50}}},
       FrameSize{200, 150}},
      {"a continuous range starting above the minimum",
       {{{320, 240}, {640, 480}}},
       FrameSize{320, 240}},
      {"a range that ends below the minimum's height",
       {{{64, 48}, {640, 100}, {1, 1}}, one(800, 600)},
       FrameSize{800, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(smallestFrameSizeAtLeast(c.offered, V4l2Camera::kMinimumFrameSize), c.chosen);
  }
}

TEST(V4l2CameraPicture, RgbRowsAreWidenedToOpaqueRgba) {
  // Three pixels in two rows of an odd width: each keeps its colour and gets alpha 255, rows stay
  // without padding.
  const std::vector<std::uint8_t> rgb = {1, 2, 3, 250, 0,   128, 9, 8, 7,
                                         0, 0, 0, 255, 255, 255, 4, 5, 6};
  // Eighteen input bytes at 3 a pixel become 24 at 4 a pixel; a width of 3 gives 9-byte RGB rows,
  // which are not a multiple of 4.
  const auto rgba = platform::media::rgbaFromRgb(rgb.data(), 3, 2);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(*rgba, (std::vector<std::uint8_t>{1, 2, 3, 255, 250, 0,   128, 255, 9, 8, 7, 255,
                                              0, 0, 0, 255, 255, 255, 255, 255, 4, 5, 6, 255}));
}

}  // namespace
